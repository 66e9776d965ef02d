// The safe writer against each system call failing, on a file of several
// buffers, so that a failure can come while the file is being written and
// not only at its end: the target keeps its old bytes, nothing is left
// beside it, and the error log names the file once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "io/safe_file_writer.h"
#include "log/message_log.h"
#include "test_support.h"
#include "writer_faults.h"

namespace {

// Bytes the fake write lets through before the disk is full; calls counted
// so that a failure can hit one given call.
std::size_t room = 0;
int interruptions = 0;

long fullDiskWrite(int descriptor, const void* data, std::size_t size) {
    if (room == 0) {
        errno = ENOSPC;
        return -1;
    }
    std::size_t part = std::min(size, room);
    long written = realWriterSystemCalls().write(descriptor, data, part);
    if (written > 0) room -= static_cast<std::size_t>(written);
    return written;
}
long interruptedWrite(int descriptor, const void* data, std::size_t size) {
    if (interruptions++ % 2 == 0) {
        errno = EINTR;
        return -1;
    }
    return realWriterSystemCalls().write(descriptor, data, std::min<std::size_t>(size, 4093));
}

// 2.5 buffers of the writer, none of its bytes in the wrong place unseen.
Bytes newContent() {
    Bytes bytes(5 << 19);
    for (std::size_t at = 0; at < bytes.size(); ++at) bytes[at] = static_cast<unsigned char>(at * 7 + at / 251);
    return bytes;
}

// Writes content in pieces of 10 bytes to 100 kB, as the stages do.
bool writeInPieces(const std::string& target, const Bytes& content, const ConversionLog& log) {
    SafeFileWriter writer(target.c_str(), log);
    if (writer.open()) {
        std::size_t at = 0;
        for (std::size_t piece = 10; at < content.size(); piece = piece * 3 % 100'003 + 10) {
            std::size_t part = std::min(piece, content.size() - at);
            writer.write(content.data() + at, part);
            at += part;
        }
    }
    return writer.commit();
}

struct Fault {
    const char* name;
    WriterSystemCalls calls;
    std::size_t room;    // for the full disk
    const char* report;  // the error log's one line starts so, and names the target
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class WriterFault : public testing::TestWithParam<Fault> {};

TEST_P(WriterFault, LeavesTheOldFileAndNothingBesideIt) {
    const Fault& fault = GetParam();
    CapturedLogs logs;
    TemporaryFolder folder;
    const std::string target = folder.file("slownik.slo").string();
    const Bytes old = hex("00 00 00 00 4B 00 00 00 00 73 00 00 00 00 00 00 00 00 00 00");
    writeBytes(target, old);

    room = fault.room;
    {
        WriterCallsInUse faulty(fault.calls);
        EXPECT_FALSE(writeInPieces(target, newContent(), logs));
    }
    EXPECT_EQ(readBytes(target), old);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"slownik.slo"});
    EXPECT_TRUE(logs.errors().starts_with(fault.report)) << logs.errors();
    EXPECT_NE(logs.errors().find("'" + target + "'"), std::string::npos) << logs.errors();
    EXPECT_EQ(std::count(logs.errors().begin(), logs.errors().end(), '\n'), 1) << logs.errors();
}

const WriterSystemCalls& real = realWriterSystemCalls();
const std::vector<Fault> faults{
    Fault{"DiskFullAtOnce", {fullDiskWrite, real.sync, real.close, real.rename}, 0, "Write error on file '"},
    Fault{"DiskFullInTheFirstBuffer", {fullDiskWrite, real.sync, real.close, real.rename}, 12'345, "Write error on file '"},
    Fault{"DiskFullInTheSecondBuffer", {fullDiskWrite, real.sync, real.close, real.rename}, (3 << 19) + 1,
          "Write error on file '"},
    Fault{"DiskFullOneByteShort", {fullDiskWrite, real.sync, real.close, real.rename}, (5 << 19) - 1,
          "Write error on file '"},
    Fault{"FlushToDiskFails", {real.write, failingSync, real.close, real.rename}, 0, "Write error on file '"},
    Fault{"CloseFails", {real.write, real.sync, closeThenFail, real.rename}, 0, "can't close file '"},
    Fault{"RenameFails", {real.write, real.sync, real.close, failingRename}, 0, "can't put the new file in place of '"}};

// A file system without unnamed files: the new file has a name from the start.
int openWithoutUnnamedFiles(const char* path, int flags, unsigned mode) {
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return openFileCall(path, flags, mode);
}

std::vector<Fault> withoutUnnamedFiles(std::vector<Fault> faults) {
    for (Fault& fault : faults) fault.calls.open = openWithoutUnnamedFiles;
    return faults;
}

auto faultName = [](const testing::TestParamInfo<Fault>& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(SystemCalls, WriterFault, testing::ValuesIn(faults), faultName);
INSTANTIATE_TEST_SUITE_P(SystemCallsWithoutUnnamedFiles, WriterFault, testing::ValuesIn(withoutUnnamedFiles(faults)),
                         faultName);

TEST(Writer, WritesWhereFilesCannotBeUnnamed) {
    CapturedLogs logs;
    TemporaryFolder folder;
    const std::string target = folder.file("slownik.slo").string();
    writeText(target, "old");
    {
        WriterCallsInUse named({real.write, real.sync, real.close, real.rename, openWithoutUnnamedFiles});
        EXPECT_TRUE(writeInPieces(target, newContent(), logs));
    }
    EXPECT_EQ(readBytes(target), newContent());
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"slownik.slo"});
    EXPECT_EQ(logs.errors(), "");
}

// Through a link the file it leads to is replaced, and a failure names the
// link as the caller gave it, never the file behind it or the new one.
TEST(Writer, ThroughALinkReplacesTheFileAndReportsTheLinksName) {
    CapturedLogs logs;
    TemporaryFolder folder;
    const std::string file = folder.file("slownik.slo").string(), link = folder.file("dalej.slo").string();
    writeText(file, "old");
    std::filesystem::create_symlink("slownik.slo", link);
    {
        WriterCallsInUse failing({real.write, real.sync, real.close, failingRename});
        EXPECT_FALSE(writeInPieces(link, newContent(), logs));
    }
    EXPECT_EQ(logs.errors(), "can't put the new file in place of '" + link + "'" + systemReason(EXDEV) + "\n");
    EXPECT_EQ(readBytes(file), Bytes({'o', 'l', 'd'}));
    EXPECT_TRUE(writeInPieces(link, newContent(), logs));
    EXPECT_EQ(readBytes(file), newContent());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"dalej.slo", "slownik.slo"}));
}

// Naming the unnamed new file: the first call names the throwaway file the
// writer opens to learn that names can be given; every later one fails so.
int namingError = 0;
int namings = 0;
bool namingOnlyTheProbe(int descriptor, const char* path) {
    if (namings++ == 0) return nameUnnamedFile(descriptor, path);
    errno = namingError;
    return false;
}
bool namingNothing(int, const char*) {
    errno = EACCES;
    return false;
}

TEST(Writer, ANewFileThatCannotBeNamedLeavesTheOldFileAndNothingBesideIt) {
    for (int error : {EACCES, EEXIST}) {  // EEXIST: every name the writer tries is taken
        SCOPED_TRACE(error);
        CapturedLogs logs;
        TemporaryFolder folder;
        const std::string target = folder.file("slownik.slo").string();
        writeText(target, "old");
        namingError = error;
        namings = 0;
        {
            WriterCallsInUse unnamed({real.write, real.sync, real.close, real.rename, real.open, namingOnlyTheProbe});
            EXPECT_FALSE(writeInPieces(target, newContent(), logs));
        }
        EXPECT_EQ(namings, error == EEXIST ? 101 : 2);
        EXPECT_EQ(readBytes(target), Bytes({'o', 'l', 'd'}));
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"slownik.slo"});
        EXPECT_EQ(logs.errors(), "can't put the new file in place of '" + target + "'" + systemReason(error) + "\n");
    }
}

// Where even the throwaway file cannot be named, the new file has a name
// from the start.
TEST(Writer, WritesWhereUnnamedFilesCannotBeNamed) {
    CapturedLogs logs;
    TemporaryFolder folder;
    const std::string target = folder.file("slownik.slo").string();
    writeText(target, "old");
    {
        WriterCallsInUse unnamed({real.write, real.sync, real.close, real.rename, real.open, namingNothing});
        EXPECT_TRUE(writeInPieces(target, newContent(), logs));
    }
    EXPECT_EQ(readBytes(target), newContent());
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"slownik.slo"});
    EXPECT_EQ(logs.errors(), "");
}

pid_t endedProcess() {
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A process killed while its new file had a name leaves the file behind; the
// next write to the same target removes it, and nothing that is not such a
// leftover.
TEST(Writer, RemovesWhatAKilledWriterLeft) {
    CapturedLogs logs;
    TemporaryFolder folder;
    const std::string target = folder.file("slownik.slo").string();
    const std::string ended = std::to_string(endedProcess());
    const std::string running = std::to_string(::getppid());
    const std::vector<std::string> leftovers{"slownik.slo.slo-tmp-" + ended + "-0", "slownik.slo.slo-tmp-" + ended + "-7",
                                             ".slo-tmp-" + ended + "-0"};
    const std::vector<std::string> kept{"slownik.slo.slo-tmp-" + running + "-0",  // still being written
                                        "inny.slo.slo-tmp-" + ended + "-0",       // another target's
                                        "slownik.slo." + ended + ".0",
                                        "slownik.slo.slo-tmp-" + ended + "-0.txt",
                                        "slownik.slo.slo-tmp--" + ended + "-0",
                                        "slownik.slo.slo-tmp-" + ended,
                                        "slownik.slo.slo-tmp-x" + ended + "-0"};
    for (const std::string& name : leftovers) writeText(folder.file(name), "left");
    for (const std::string& name : kept) writeText(folder.file(name), "kept");
    std::filesystem::create_directory(folder.file("slownik.slo.slo-tmp-" + ended + "-1"));

    EXPECT_TRUE(writeInPieces(target, newContent(), logs));

    std::vector<std::string> expected = kept;
    expected.push_back("slownik.slo");
    expected.push_back("slownik.slo.slo-tmp-" + ended + "-1");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(folder.path()), expected);
    for (const std::string& name : kept) EXPECT_EQ(readBytes(folder.file(name)), Bytes({'k', 'e', 'p', 't'})) << name;
}

TEST(Writer, RetriesInterruptedAndShortWrites) {
    CapturedLogs logs;
    TemporaryFolder folder;
    const std::string target = folder.file("slownik.slo").string();
    writeText(target, "old");
    interruptions = 0;
    {
        WriterCallsInUse interrupted({interruptedWrite, real.sync, real.close, real.rename});
        EXPECT_TRUE(writeInPieces(target, newContent(), logs));
    }
    EXPECT_GT(interruptions, 100);
    EXPECT_EQ(readBytes(target), newContent());
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"slownik.slo"});
    EXPECT_EQ(logs.errors(), "");
}

TEST(Writer, ExactlyEnoughRoomIsEnough) {
    CapturedLogs logs;
    TemporaryFolder folder;
    const std::string target = folder.file("slownik.slo").string();
    room = newContent().size();
    {
        WriterCallsInUse full({fullDiskWrite, real.sync, real.close, real.rename});
        EXPECT_TRUE(writeInPieces(target, newContent(), logs));
    }
    EXPECT_EQ(readBytes(target), newContent());
    EXPECT_EQ(logs.errors(), "");
}

TEST(Writer, CannotCreateBesideATargetWhoseFolderIsMissingOrAFile) {
    CapturedLogs logs;
    TemporaryFolder folder;
    writeText(folder.file("plik"), "a file, not a folder");
    const std::string missing = folder.file("brak").string(), file = folder.file("plik").string();
    for (auto [target, reason] : {std::pair{missing + "/slownik.slo", "the folder '" + missing + "' does not exist"},
                                  std::pair{file + "/slownik.slo", "'" + file + "' is not a folder"}}) {
        logs.clear();
        EXPECT_FALSE(writeInPieces(target, newContent(), logs)) << target;
        EXPECT_EQ(logs.errors(), "can't write '" + target + "': " + reason + "\n");
    }
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"plik"});
    EXPECT_EQ(readBytes(folder.file("plik")).size(), 20u);
}

}  // namespace
