// A file whose name is as long as the system allows can still be written:
// the writer's new file must not need a longer name than the target.

#include <gtest/gtest.h>

#include <filesystem>

#include "io/safe_file_writer.h"
#include "platform/files.h"
#include "test_support.h"

TEST(SafeFileWriterNames, TargetsUpToTheLongestNameAreWritten) {
    TemporaryFolder folder;
    const int longest = static_cast<int>(longestFileName);
    for (int length : {longest - 7, longest - 6, longest - 1, longest}) {
        SCOPED_TRACE(length);
        CapturedLogs logs;
        const std::filesystem::path target = folder.file(std::string(static_cast<std::size_t>(length), 'n'));
        SafeFileWriter writer(target.string().c_str());
        ASSERT_TRUE(writer.open()) << logs.errors();
        writer.write("abc", 3);
        ASSERT_TRUE(writer.commit()) << logs.errors();
        EXPECT_EQ(readBytes(target), Bytes({'a', 'b', 'c'}));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "a new file was left behind";
        std::filesystem::remove(target);
    }
}
