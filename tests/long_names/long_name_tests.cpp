// A file whose name is as long as the system allows can still be written:
// the writer's new file must not need a longer name than the target.

#include <gtest/gtest.h>

#include <filesystem>

#include "io/output_check.h"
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
        SafeFileWriter writer(target.string().c_str(), logs);
        ASSERT_TRUE(writer.open()) << logs.errors();
        writer.write("abc", 3);
        ASSERT_TRUE(writer.commit()) << logs.errors();
        EXPECT_EQ(readBytes(target), Bytes({'a', 'b', 'c'}));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "a new file was left behind";
        std::filesystem::remove(target);
    }
}

#ifndef _WIN32
// A name longer than a folder's entry, or a path with no room left for the
// new file beside it, is refused at open, naming the path; nothing is made.
TEST(SafeFileWriterNames, NamesAndPathsTooLongAreRefusedAtOpen) {
    TemporaryFolder folder;
    std::string longPath = folder.path().string() + "/";
    while (longPath.size() + 1 + newFileSuffixRoom <= longestPath) longPath += "./";
    longPath += "x";
    const struct {
        std::string target;
        std::string reason;
    } cases[] = {
        {folder.file(std::string(longestFileName + 1, 'n')).string(), "the name is longer than the system takes (error 36: File name too long)"},
        {longPath, "the path is longer than the " + std::to_string(longestPath - newFileSuffixRoom) + " bytes a path may have here"},
    };
    for (const auto& c : cases) {
        CapturedLogs logs;
        SafeFileWriter writer(c.target.c_str(), logs);
        EXPECT_FALSE(writer.open());
        writer.write("abc", 3);
        EXPECT_FALSE(writer.commit());
        EXPECT_EQ(logs.errors(), "can't write '" + c.target + "': " + c.reason + "\n");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 0);
    }
}
#endif
