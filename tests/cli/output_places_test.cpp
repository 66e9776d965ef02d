// Every output of every command named through what is not a plain file: a
// device or a FIFO is written into and stays what it was, a descriptor gets
// the bytes where it stands, a link leads to the file replaced, and a name
// that can take no file is refused before any work, naming it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <tuple>

#include "slo_run.h"
#include "test_support.h"

namespace {

// A command line cut in two at the place of its output's name, so that one test body can put any
// output name into any command.
struct OutputCommand {
    const char* name;
    const char* before;  // the command up to its output's name
    const char* after;   // what follows the name
};

// The input names here tie the table to the fixtures: v.txt, g.nsk and o.sas must exist before a
// row is run. The rows for --graph and --order also write a dictionary s.slo beside the output
// under test, which beforeAnd() allows for.
const OutputCommand outputCommands[] = {
    {"ConvertDictionary", "convert v.txt", ""},
    {"ConvertGraph", "convert v.txt s.slo --graph", ""},
    {"ConvertOrder", "convert v.txt s.slo --order", ""},
    {"ConvertMinimal", "convert v.txt", "--minimal"},
    {"Stage1", "stage1 v.txt", ""},
    {"Stage2", "stage2 g.nsk", ""},
    {"Stage3", "stage3 g.nsk o.sas", ""},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the raw bytes of three pointers.
void PrintTo(const OutputCommand& command, std::ostream* out) { *out << command.name; }

// The output name goes in unquoted, so it must hold nothing the shell would split or expand.
// ConvertMinimal with "fifo" gives "convert v.txt fifo --minimal"; a row with an empty tail just
// ends in a space.
std::string commandWith(const OutputCommand& command, const std::string& output) {
    return std::string(command.before) + " " + output + " " + command.after;
}

// lstat does not follow a link, so a node replaced by a link shows up as a link. When the call
// fails the test is marked failed but goes on, with a status of all zeros.
struct stat statusOf(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

// The command's output written into a plain file, to compare with.
class OutputPlaces : public testing::TestWithParam<OutputCommand> {
protected:
    // The order matters: the graph and the order must be there before a stage 2 or stage 3 row can
    // run, and the names are listed last, once the files made only for comparison are gone.
    void SetUp() override {
        writeText(folder.file("v.txt"), "ala\nkot\nkota\nma\n");
        ASSERT_EQ(runSlo(folder.path(), "convert v.txt first.slo --graph g.nsk --order o.sas").status, 0);
        ASSERT_EQ(runSlo(folder.path(), commandWith(GetParam(), "expected")).status, 0);
        expected = readBytes(folder.file("expected"));
        // Only some rows make s.slo; removing a name that does not exist is no error.
        for (const char* made : {"expected", "s.slo", "first.slo"}) std::filesystem::remove(folder.file(made));
        before = namesIn(folder.path());
    }
    // The redirections end up at the end of the command line, where the shell applies them to slo;
    // this is how a test hands it an open descriptor.
    SloOutcome run(const std::string& output, const std::string& redirections = "") {
        return runSlo(folder.path(), commandWith(GetParam(), output) + " " + redirections);
    }
    // What the run made beside its output: the dictionary of convert --graph.
    std::vector<std::string> beforeAnd(const std::vector<std::string>& made) {
        std::vector<std::string> names = before;
        names.insert(names.end(), made.begin(), made.end());
        // The spaces on both sides matter: they match "convert v.txt s.slo --graph", where s.slo
        // stands between other words, and no row without a second output.
        if (std::string(GetParam().before).find(" s.slo ") != std::string::npos) names.push_back("s.slo");
        // Vectors compare element by element, so the added names must be sorted in among the old
        // ones.
        std::sort(names.begin(), names.end());
        return names;
    }
    TemporaryFolder folder;
    // What the command under test writes into a plain file; the FIFO, the descriptor and the
    // replaced file must receive these same bytes.
    Bytes expected;
    std::vector<std::string> before;
};

// Root runs it on a null device of its own, so that a writer that replaced
// it would not take the machine's.
std::filesystem::path nullDeviceIn(const TemporaryFolder& folder) {
    // Making a device node takes root's rights. Device 1, 3 is the null device on Linux; whenever
    // a node of our own can't be made or opened, the machine's /dev/null is used.
    const std::filesystem::path own = folder.file("null");
    if (::geteuid() != 0 || ::mknod(own.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return "/dev/null";
    int opened = ::open(own.c_str(), O_WRONLY);  // a file system mounted nodev opens no device
    if (opened < 0) {
        // A node that can't be opened must not stay behind, or it would turn up in the listings of
        // the folder.
        std::filesystem::remove(own);
        return "/dev/null";
    }
    ::close(opened);
    return own;
}

TEST_P(OutputPlaces, TheNullDeviceStaysTheNullDevice) {
    const std::filesystem::path null = nullDeviceIn(folder);
    // The list is taken again because nullDeviceIn() may have added "null" to the folder since
    // SetUp.
    before = namesIn(folder.path());
    const struct stat device = statusOf(null);
    SloOutcome outcome = run(null.string());
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const struct stat after = statusOf(null);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    // The device number shows that it is still the same device, the inode that it is the same node
    // and not a new one put in its place.
    EXPECT_EQ(after.st_rdev, device.st_rdev);
    EXPECT_EQ(after.st_ino, device.st_ino);
    EXPECT_EQ(namesIn(folder.path()), beforeAnd({}));
    // For /dev/null this searches /dev itself, where a temporary file made beside the output would
    // have been left.
    for (const std::string& name : namesIn(null.parent_path())) EXPECT_EQ(name.find("slo-tmp"), std::string::npos) << name;
}

TEST_P(OutputPlaces, AFifoGetsTheBytesAndStaysAFifo) {
    const std::filesystem::path fifo = folder.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO waits until its other end is opened too, so the reader needs a thread of its
    // own while slo runs in this one. It reads until the last writer closes.
    std::future<Bytes> read = std::async(std::launch::async, [&] {
        std::FILE* file = std::fopen(fifo.c_str(), "rb");
        Bytes bytes;
        for (int byte; file && (byte = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<unsigned char>(byte));
        if (file) std::fclose(file);
        return bytes;
    });
    SloOutcome outcome = run("fifo");
    // A reader still waiting for a writer that never came is let go.
    int unblock = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    // Without a reader the non-blocking open fails, which is the usual case here: the reader has
    // had its bytes and gone.
    if (unblock >= 0) ::close(unblock);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // get() waits for the reader's thread, so it must come after the unblocking open above;
    // otherwise a run that never opened the FIFO would hang the test.
    EXPECT_EQ(read.get(), expected);
    EXPECT_TRUE(S_ISFIFO(statusOf(fifo).st_mode));
}

TEST_P(OutputPlaces, ADescriptorIsWrittenWhereItStands) {
    writeText(folder.file("fd.out"), "kept\n");
    const ino_t file = statusOf(folder.file("fd.out")).st_ino;
    // The shell opens descriptor 3 for appending. A writer that truncated the file would lose
    // "kept", and one that replaced it would change the inode.
    SloOutcome outcome = run("/dev/fd/3", "3>>fd.out");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    Bytes joined{'k', 'e', 'p', 't', '\n'};
    joined.insert(joined.end(), expected.begin(), expected.end());
    EXPECT_EQ(readBytes(folder.file("fd.out")), joined);
    EXPECT_EQ(statusOf(folder.file("fd.out")).st_ino, file);
}

// As root, the file is given back to its owner; otherwise the group is kept
// where the user is a member of it.
TEST_P(OutputPlaces, AReplacedFileKeepsItsModeAndOwnerAndALinkStaysALink) {
    const bool root = ::geteuid() == 0;
    for (const char* name : {"plain", "link"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = folder.file("plain");
        writeText(file, "old");
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        if (root) {
            // Another owner than the one running slo, so that a new file left as root's own would
            // be noticed.
            ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
        }
        const struct stat old = statusOf(file);
        // The target is relative to the link's own folder, so it leads to the file "plain" just
        // written.
        if (std::string(name) == "link") std::filesystem::create_symlink("plain", folder.file("link"));
        SloOutcome outcome = run(name);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(readBytes(file), expected);
        // The status is that of the file, in both rounds, not of the link. The inode is not
        // compared, since the file may be a new one.
        const struct stat now = statusOf(file);
        EXPECT_EQ(now.st_mode, old.st_mode);
        EXPECT_EQ(now.st_uid, old.st_uid);
        EXPECT_EQ(now.st_gid, old.st_gid);
        if (std::string(name) == "link") {
            EXPECT_EQ(std::filesystem::read_symlink(folder.file("link")), "plain");
        }
        std::filesystem::remove(folder.file("link"));
    }
}

// An output name that must be refused, with the part of the message that stands between the quoted
// name and "; nothing written".
struct Refused {
    const char* name;
    const char* output;
    std::string reason;
};

// bind() is what creates the socket's name in the folder, and the name stays after the descriptor
// is closed. The length must be below the size of sun_path, to leave room for the closing NUL.
void makeSocket(const std::filesystem::path& path) {
    int unix = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(unix, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(unix, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(unix);
}

// These names rely on what the test sets up: adir, sock, dangling and v.txt are made, while brak
// never is. A name ending in '/' gets the same reason whether its folder exists or not.
const Refused refusals[] = {
    {"Folder", "adir", "it is a folder"},
    {"FolderWithSeparator", "adir/", "a name ending in '/' names a folder"},
    {"NameOfAMissingFolder", "brak/", "a name ending in '/' names a folder"},
    {"InAMissingFolder", "brak/x", "the folder 'brak' does not exist"},
    {"InAFile", "v.txt/x", "'v.txt' is not a folder"},
    {"Socket", "sock", "it is a socket"},
    {"DanglingLink", "dangling", "it is a symbolic link to 'brak/x', which does not exist"},
};

void PrintTo(const Refused& refused, std::ostream* out) { *out << refused.name; }

// Each of the seven commands meets each of the seven names, which gives 49 tests.
class RefusedOutput : public testing::TestWithParam<std::tuple<OutputCommand, Refused>> {};

TEST_P(RefusedOutput, IsRefusedBeforeTheWorkNamingIt) {
    const auto& [command, refused] = GetParam();
    TemporaryFolder folder;
    writeText(folder.file("v.txt"), "ala\nkot\nkota\nma\n");
    ASSERT_EQ(runSlo(folder.path(), "convert v.txt first.slo --graph g.nsk --order o.sas").status, 0);
    std::filesystem::create_directory(folder.file("adir"));
    makeSocket(folder.file("sock"));
    std::filesystem::create_symlink("brak/x", folder.file("dangling"));
    const std::string output = refused.output;
    // Listed after everything is set up, without the two files that hold a run's own output, so
    // that any other new or missing name counts as a change.
    std::vector<std::string> names = namesIn(folder.path());
    std::erase(names, "out.txt");
    std::erase(names, "err.txt");

    SloOutcome outcome = runSlo(folder.path(), commandWith(command, output));
    EXPECT_EQ(outcome.status, 1);
    // This is the whole of standard output, so a single log line from a stage that had started
    // would fail the comparison.
    EXPECT_EQ(outcome.out, "ZLE ZAPISANY\n") << "nothing may run";
    EXPECT_EQ(outcome.err, "slo: can't write '" + output + "': " + refused.reason + "; nothing written\n");
    std::vector<std::string> after = namesIn(folder.path());
    std::erase(after, "out.txt");
    std::erase(after, "err.txt");
    EXPECT_EQ(after, names);
    EXPECT_EQ(namesIn(folder.file("adir")), std::vector<std::string>{});
    // The link must still be there with its old target, neither followed nor replaced by a file.
    EXPECT_EQ(std::filesystem::read_symlink(folder.file("dangling")), "brak/x");
}

INSTANTIATE_TEST_SUITE_P(EveryOutput, OutputPlaces, testing::ValuesIn(outputCommands),
                         [](const testing::TestParamInfo<OutputCommand>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(EveryOutput, RefusedOutput, testing::Combine(testing::ValuesIn(outputCommands), testing::ValuesIn(refusals)),
                         [](const testing::TestParamInfo<std::tuple<OutputCommand, Refused>>& info) {
                             // Gives names such as "Stage1_Socket". GoogleTest wants them unique
                             // and made of letters, digits and underscores, which is why the
                             // tables' names have no spaces.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// Names the shell would take otherwise: "-" is standard output to many a
// tool, and an empty name an unset variable.
TEST(OutputNames, DashAndEmptyAreUsageErrors) {
    TemporaryFolder folder;
    writeText(folder.file("v.txt"), "ala\n");
    for (const char* command : {"convert v.txt -", "convert v.txt x.slo --graph -", "stage1 v.txt -", "convert v.txt ''",
                                "convert v.txt x.slo --order ''", "stage1 v.txt ''"}) {
        SCOPED_TRACE(command);
        SloOutcome outcome = runSlo(folder.path(), command);
        // A usage error gives 2 and leaves standard output empty, unlike a refused place, which
        // gives 1 and prints ZLE ZAPISANY.
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        // The commands with an empty name end in a quote, so the last character tells which of the
        // two messages to expect.
        const bool dash = std::string(command).ends_with("-");
        EXPECT_NE(outcome.err.find(dash ? "to write a file named '-', give ./-" : "the name is empty"), std::string::npos) << outcome.err;
    }
    // No x.slo either: a bad name for the graph or the order stops the dictionary too.
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"err.txt", "out.txt", "v.txt"}));
}

// slo keeps any name the system takes: a name of 255 bytes is written, one
// of 256, which no file system takes, is refused before the list is read.
TEST(OutputNames, ANameAsLongAsTheSystemTakesIsWrittenALongerOneRefusedFirst) {
    TemporaryFolder folder;
    writeText(folder.file("v.txt"), "ala\n");
    const std::string longest(255, 'n');
    const std::string tooLong(256, 'n');
    for (std::string command : {"convert v.txt " + tooLong, "convert v.txt x.slo --graph " + tooLong, "stage1 v.txt " + tooLong}) {
        SloOutcome outcome = runSlo(folder.path(), command);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "ZLE ZAPISANY\n");
    }
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"err.txt", "out.txt", "v.txt"}));
#ifndef _WIN32
    // Windows takes a name of 255 characters, but not beneath every folder.
    for (std::string command : {"convert v.txt " + longest, "stage1 v.txt " + longest}) {
        SloOutcome outcome = runSlo(folder.path(), command);
        EXPECT_EQ(outcome.status, 0) << outcome.out;
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.file(longest)));
        // Removed so that the next command has to create the long name itself and does not just
        // replace a file.
        std::filesystem::remove(folder.file(longest));
    }
#endif
}

// Root may write in every folder: the test runs slo as nobody (through
// setpriv); a user other than root runs it as themselves.
TEST(OutputPlacesOfAnotherUser, AFolderWithoutWritePermissionIsRefusedAndTheNullDeviceTakesTheBytes) {
    TemporaryFolder folder;
    // The other user must be able to enter the folder and to create files in it, or the refusal
    // would not be about ro.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    // A copy, because the folder slo was built in may be closed to the other user.
    std::filesystem::copy_file(SLO_BINARY, folder.file("slo"));
    writeText(folder.file("v.txt"), "ala\nkot\n");
    std::filesystem::create_directory(folder.file("ro"));
    std::filesystem::permissions(folder.file("ro"), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                        std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                                        std::filesystem::perms::others_exec);
    // The prefix stands before slo alone, so cd and the redirections to out.txt and err.txt are
    // still done by the shell as the caller.
    const std::string as = ::geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
    auto run = [&](const std::string& arguments) {
        std::string command = "cd '" + folder.path().string() + "' && " + as + "./slo " + arguments + " >out.txt 2>err.txt";
        int raw = std::system(command.c_str());
        Bytes err = readBytes(folder.file("err.txt"));
        // A run ended by a signal gives -1, which matches no expected exit status.
        return std::pair{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(err.begin(), err.end())};
    };
    // A harmless trial run: if setpriv or the user nobody is missing, the test is skipped rather
    // than failed.
    if (::geteuid() == 0 && run("--help").first != 0) GTEST_SKIP() << "cannot run slo as nobody";
    for (const char* command : {"convert v.txt ro/x.slo", "stage1 v.txt ro/x.nsk", "convert v.txt x.slo --graph ro/x.nsk"}) {
        SCOPED_TRACE(command);
        auto [status, err] = run(command);
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.find("the folder 'ro' does not take new files (error 13: Permission denied); nothing written"), std::string::npos) << err;
    }
    EXPECT_EQ(namesIn(folder.file("ro")), std::vector<std::string>{});
    // The third command could have written x.slo, as only its graph lies in ro; one refused output
    // must hold back the other.
    EXPECT_FALSE(fileExists(folder.file("x.slo")));
    // Both outputs may name the same device, and neither needs the right to create files in /dev.
    auto [status, err] = run("convert v.txt /dev/null --graph /dev/null");
    EXPECT_EQ(status, 0) << err;
    EXPECT_TRUE(S_ISCHR(statusOf("/dev/null").st_mode));
}

}  // namespace
