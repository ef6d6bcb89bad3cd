/*
 * Tests named mutexes together with the folder that holds their lock files. The folder tests cover
 * which places are accepted, the order in which fallbacks are tried, and how a mutex name becomes
 * a file name. The mutex tests then create names from one or more processes and read GetLastError
 * straight after each creation, since a valid handle alone does not tell whether the name was new.
 * Cases that depend on file ownership act differently when run as root.
 */
#include "platform/system/last_error.h"
#include "platform/system/named_mutex.h"
#include "platform/system/runtime_folder.h"
#include "tests/system/system_test_support.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace platform;
using systemtest::PrivateRuntime;
using systemtest::RunInChild;
using systemtest::TempDir;

// Sorted, because a directory iterator promises no order. Names that start with a dot are
// included, so a stray hidden file would be noticed too.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The create flag only permits making a missing folder. It does not repair an existing one: "open"
// is refused although the flag is set. Mode 0500 is refused as well, even though nobody else has
// access, because its owner cannot write there.
TEST(RuntimeFolder, AcceptsOnlyPrivateFoldersOfThisUser) {
    TempDir dir;
    const struct {
        const char* name;
        int mode; // -1: a symbolic link to a private folder; -2: a regular file; 0: missing
        bool create;
        bool accepted;
    } cases[] = {
        {"missing-made", 0, true, true}, {"missing", 0, false, false},
        {"private", 0700, false, true},  {"readable", 0750, false, false},
        {"open", 0777, true, false},     {"no-owner-access", 0500, false, false},
        {"link", -1, true, false},       {"file", -2, true, false},
    };
    dir.Folder("target");
    // The link's target would itself be acceptable, so the refusal of "link" can only come from
    // its being a link.
    chmod((dir / "target").c_str(), 0700);
    for (const auto& c : cases) {
        const std::string path = dir / c.name;
        if (c.mode > 0) {
            mkdir(path.c_str(), 0700);
            // The mode given to mkdir is reduced by the process's umask; chmod sets exactly the
            // bits the row asks for.
            chmod(path.c_str(), c.mode);
        } else if (c.mode == -1) {
            symlink((dir / "target").c_str(), path.c_str());
        } else if (c.mode == -2) {
            dir.File(c.name);
        }
        EXPECT_EQ(PreparePrivateFolder(path, c.create), c.accepted) << c.name;
    }
    struct stat info {};
    ASSERT_EQ(stat((dir / "missing-made").c_str(), &info), 0);
    // A folder made by the call is private from the start.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Relative and empty paths are refused even when creation is allowed.
    EXPECT_FALSE(PreparePrivateFolder("relative/folder", true));
    EXPECT_FALSE(PreparePrivateFolder("", true));
}

TEST(RuntimeFolder, RefusesAnotherUsersFolder) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can hand a folder to another user";
    TempDir dir;
    dir.Folder("theirs");
    chmod((dir / "theirs").c_str(), 0700);
    // The mode is already 0700, so the foreign owner is the only ground left for refusing the
    // folder.
    ASSERT_EQ(chown((dir / "theirs").c_str(), 4242, 4242), 0);
    EXPECT_FALSE(PreparePrivateFolder(dir / "theirs", true));
}

TEST(RuntimeFolder, UsesTheUsersRuntimeFolderOnlyWhenPrivate) {
    PrivateRuntime runtime;
    std::string folder;
    ASSERT_TRUE(FindRuntimeFolder(folder));
    EXPECT_EQ(folder, runtime.Dir().Path());

    // Opening the folder to all makes the next search pass it over. The search still succeeds,
    // with the fallback.
    chmod(runtime.Dir().Path().c_str(), 0777);
    ASSERT_TRUE(FindRuntimeFolder(folder));
    // The fallback's name contains the user's number, which keeps the folders of different users
    // apart.
    EXPECT_EQ(folder, "/tmp/varnok-" + std::to_string(geteuid()));
    chmod(runtime.Dir().Path().c_str(), 0700);
}

// The places are tried in the order runtime, shared, cache, and the first acceptable one is used.
// When the runtime folder is open to all and the shared one is private, the result is "shared";
// when both are open, it is "cache/varnok".
TEST(RuntimeFolder, FallsBackToAPrivateFolderInTheUsersCache) {
    // Each place is made as its case says; "bad" places are refused, so the next one serves.
    enum Kind { Missing, Private, Open, Link, File, Foreign };
    const struct {
        const char* name;
        Kind runtime;
        Kind shared;
        Kind cache;         // the cache folder's own "varnok"; Missing: made there
        const char* chosen; // "runtime", "shared", "cache/varnok", or "" for none
    } cases[] = {
        {"private runtime folder", Private, Open, Missing, "runtime"},
        {"no runtime folder", Missing, Missing, Missing, "shared"},
        {"runtime folder open to all", Open, Private, Missing, "shared"},
        {"runtime folder is a link", Link, Private, Missing, "shared"},
        {"runtime folder is a file", File, Private, Missing, "shared"},
        {"shared folder made by another user", Missing, Foreign, Missing, "cache/varnok"},
        {"shared folder open to all", Open, Open, Missing, "cache/varnok"},
        {"shared folder is a link", Missing, Link, Missing, "cache/varnok"},
        {"shared place is a file", Missing, File, Private, "cache/varnok"},
        {"nothing can be trusted", Missing, Foreign, Open, ""},
        {"own cache folder is a link", Missing, File, Link, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves out only the rows that need root, so the rest of the table still runs for an
        // ordinary user.
        if ((c.shared == Foreign || c.runtime == Foreign) && geteuid() != 0)
            continue; // only root can hand a folder to another user
        // A new tree for each row, so that nothing made for one case remains for the next.
        TempDir dir;
        dir.Folder("target");
        chmod((dir / "target").c_str(), 0700);
        // Builds one place in the state asked for. The ASSERT inside returns from this lambda
        // only, so a failed chown is recorded but the row carries on.
        const auto make = [&](const std::string& path, Kind kind) {
            switch (kind) {
            case Missing:
                break;
            case Private:
            case Open:
            case Foreign:
                mkdir(path.c_str(), 0700);
                // Foreign gets 0700 like Private, which leaves the owner as the only difference
                // between them.
                chmod(path.c_str(), kind == Open ? 0777 : 0700);
                if (kind == Foreign) {
                    ASSERT_EQ(chown(path.c_str(), 4242, 4242), 0);
                }
                break;
            case Link:
                symlink((dir / "target").c_str(), path.c_str());
                break;
            case File:
                // The temporary stream is closed at the end of the statement, so the file is
                // complete before the search runs.
                std::ofstream(path) << "x";
                break;
            }
        };
        // The cache folder itself exists in every row; only its "varnok" entry varies.
        dir.Folder("home/.cache");
        make(dir / "runtime", c.runtime);
        make(dir / "shared", c.shared);
        make(dir / "home/.cache/varnok", c.cache);
        const RuntimePlaces places{dir / "runtime", dir / "shared", dir / "home/.cache"};
        // A marker that shows whether a failed search leaves the caller's string alone.
        std::string folder = "unchanged";
        const bool found = ChooseRuntimeFolder(places, folder);
        // An empty chosen text means that no place is acceptable, as when the shared folder is
        // foreign and the cache entry is open to all.
        EXPECT_EQ(found, *c.chosen != '\0');
        if (!found) {
            EXPECT_EQ(folder, "unchanged");
            continue;
        }
        const std::string expected =
            std::string(c.chosen) == "cache/varnok" ? dir / "home/.cache/varnok" : dir / c.chosen;
        EXPECT_EQ(folder, expected);
        struct stat info {};
        // Uses lstat so that a link would be examined itself and not its target.
        ASSERT_EQ(lstat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    // A missing cache folder is made, private, with the folder inside it.
    TempDir dir;
    // Neither .cache nor varnok exists yet, so both have to be made. The empty runtime and shared
    // places are passed over.
    dir.Folder("home");
    std::string folder;
    ASSERT_TRUE(ChooseRuntimeFolder({"", "", dir / "home/.cache"}, folder));
    EXPECT_EQ(folder, dir / "home/.cache/varnok");
    // A relative cache path is refused, which leaves no place at all.
    EXPECT_FALSE(ChooseRuntimeFolder({"", "", "relative/.cache"}, folder));
}

// Characters outside the plain set become an underscore and four hex digits. The underscore is
// escaped too, so a_b turns into a_005fb and cannot be confused with an escape. A dot is escaped
// only at the front: "../x" gives _002e, a dot, _002f and x. The empty name becomes a bare
// underscore, which no other name in the table yields.
TEST(RuntimeFolder, FileNamesStayInsideAndApart) {
    const struct {
        std::u16string_view name;
        std::string file;
    } cases[] = {
        {u"StartGuard", "StartGuard"},
        {u"a-b.c", "a-b.c"},
        {u"a/b", "a_002fb"},
        {u"../x", "_002e._002fx"},
        {u".hidden", "_002ehidden"},
        {u"a_b", "a_005fb"},
        {u"a b\u00e9", "a_0020b_00e9"},
        {u"", "_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RuntimeFileName(c.name), c.file);
    // The two names differ only in their last unit, far beyond where the file name is cut.
    const std::u16string longA(200, u'a');
    std::u16string longB = longA;
    longB.back() = u'b';
    const std::string fileA = RuntimeFileName(longA);
    EXPECT_LE(fileA.size(), 49u);
    // The shortened name must still depend on the whole input, or two long names would share one
    // lock. It must also be repeatable, so that separate processes arrive at the same file.
    EXPECT_NE(fileA, RuntimeFileName(longB));
    EXPECT_EQ(fileA, RuntimeFileName(longA));
    // A cut never splits an escape.
    const std::string escaped = RuntimeFileName(std::u16string(60, u'/'));
    // Each slash becomes the five characters _002f, so the part before the tilde must have a
    // length divisible by 5; any remainder would mean a cut escape.
    EXPECT_EQ(escaped.substr(0, escaped.find('~')).size() % 5, 0u);
}

// Gives every test an empty runtime folder of its own, so lock files from other tests or running
// programs cannot affect the results.
class NamedMutexTest : public ::testing::Test {
protected:
    PrivateRuntime runtime;
};

TEST_F(NamedMutexTest, SecondHandleInThisProcessSeesTheName) {
    const MutexHandle first = CreateNamedMutex(u"guard");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ErrorCode::Success);

    const MutexHandle second = CreateNamedMutex(u"guard");
    ASSERT_NE(second, nullptr);
    // An existing name still yields a valid handle. Only the error code tells the caller that it
    // is not the first.
    EXPECT_EQ(GetLastError(), ErrorCode::AlreadyExists);

    const MutexHandle other = CreateNamedMutex(u"other guard");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(GetLastError(), ErrorCode::Success);

    EXPECT_TRUE(CloseNamedMutex(second));
    EXPECT_TRUE(CloseNamedMutex(first));
    // Closing a handle twice, or closing null, is reported as false.
    EXPECT_FALSE(CloseNamedMutex(first));
    EXPECT_FALSE(CloseNamedMutex(nullptr));

    // Both handles are closed by now, so the name counts as new again.
    const MutexHandle again = CreateNamedMutex(u"guard");
    EXPECT_EQ(GetLastError(), ErrorCode::Success);
    CloseNamedMutex(again);
    CloseNamedMutex(other);
}

TEST_F(NamedMutexTest, AnotherProcessSeesTheNameUntilTheHolderEnds) {
    const MutexHandle held = CreateNamedMutex(u"guard");
    ASSERT_EQ(GetLastError(), ErrorCode::Success);
    // The child asks for a name that its parent holds, so the answer has to come from something
    // the two processes share and not from a table in memory.
    EXPECT_EQ(RunInChild([] {
                  const MutexHandle handle = CreateNamedMutex(u"guard");
                  return handle != nullptr && GetLastError() == ErrorCode::AlreadyExists ? 0 : 1;
              }),
              0);
    CloseNamedMutex(held);

    // A holder that ends without closing releases the name with its process.
    int toParent[2];
    // Two pipes set the order of steps: the child reports on one that it has the name, then waits
    // on the other until the parent has made its check.
    int toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    if (child == 0) {
        // The parent closed its own handle before the fork, so the child should be the first
        // holder.
        const MutexHandle handle = CreateNamedMutex(u"guard");
        const char ok = handle != nullptr && GetLastError() == ErrorCode::Success ? 'y' : 'n';
        (void)!write(toParent[1], &ok, 1);
        char go = 0;
        (void)!read(toChild[0], &go, 1);
        // Ends the child without running destructors or the rest of the test program, and with the
        // handle still open.
        _exit(0);
    }
    char ok = 0;
    // Blocks until the child has reported, so the check below cannot run before the name is taken.
    ASSERT_EQ(read(toParent[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    const MutexHandle whileHeld = CreateNamedMutex(u"guard");
    EXPECT_NE(whileHeld, nullptr);
    EXPECT_EQ(GetLastError(), ErrorCode::AlreadyExists);
    CloseNamedMutex(whileHeld);
    ASSERT_EQ(write(toChild[1], "g", 1), 1);
    // The name is released only when the child has really ended, so waiting for it must come
    // before the next attempt.
    waitpid(child, nullptr, 0);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        close(fd);
    const MutexHandle afterwards = CreateNamedMutex(u"guard");
    EXPECT_EQ(GetLastError(), ErrorCode::Success);
    CloseNamedMutex(afterwards);
}

// Names with slashes and leading dots must not act as paths. All five are different, so each
// creation reports Success.
TEST_F(NamedMutexTest, HostileNamesMakeFilesOnlyInTheRuntimeFolder) {
    std::vector<MutexHandle> handles;
    for (std::u16string_view name : {u"../escape", u"/etc/passwd", u"a/b/c", u"..", u"."}) {
        handles.push_back(CreateNamedMutex(std::u16string(name).c_str()));
        EXPECT_EQ(GetLastError(), ErrorCode::Success);
    }
    // In sorted order these come from "..", "../escape", ".", "/etc/passwd" and "a/b/c". For ".."
    // only the first dot is escaped, and the second runs into ".lock".
    EXPECT_EQ(FolderNames(runtime.Dir().Path()),
              (std::vector<std::string>{"_002e..lock", "_002e._002fescape.lock", "_002e.lock",
                                        "_002fetc_002fpasswd.lock", "a_002fb_002fc.lock"}));
    for (MutexHandle handle : handles)
        CloseNamedMutex(handle);
}

TEST_F(NamedMutexTest, UnnamedMutexesAreNeverShared) {
    // Null and the empty text both mean unnamed. The second creation reports Success although the
    // first is still open, and neither leaves a lock file.
    const MutexHandle a = CreateNamedMutex(nullptr);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(GetLastError(), ErrorCode::Success);
    const MutexHandle b = CreateNamedMutex(u"");
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(GetLastError(), ErrorCode::Success);
    EXPECT_TRUE(FolderNames(runtime.Dir().Path()).empty());
    CloseNamedMutex(a);
    CloseNamedMutex(b);
}

// Searches the process's open descriptors for the lock file, since the handle itself does not
// reveal its descriptor.
TEST_F(NamedMutexTest, LockIsNotHandedToStartedPrograms) {
    const MutexHandle held = CreateNamedMutex(u"guard");
    const std::string lockPath = runtime.Dir() / "guard.lock";
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // With an error code, a link that cannot be read gives an empty path, which does not
        // match, instead of an exception.
        if (std::filesystem::read_symlink(entry.path(), error) == lockPath) {
            ++found;
            // Entries in this folder are named after the descriptor's number.
            const int fd = std::stoi(entry.path().filename().string());
            // Without this flag a program started by the holder would inherit the descriptor and
            // could keep the lock after the holder has ended.
            EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
        }
    }
    // Also catches the case where no descriptor matched, in which the check inside the loop would
    // never have run.
    EXPECT_EQ(found, 1);
    CloseNamedMutex(held);
}

TEST_F(NamedMutexTest, UnopenableLockReportsAccessDenied) {
    runtime.Dir().File("guard.lock");
    // Mode 0 keeps even the owner from opening the file.
    chmod((runtime.Dir() / "guard.lock").c_str(), 0);
    // Root opens any file, so as root the check runs as an ordinary user in a child process.
    constexpr uid_t Ordinary = 65534;
    if (geteuid() == 0) {
        // The folder has to change hands together with the file, or the child would refuse it as
        // another user's folder and never reach the lock.
        ASSERT_EQ(chown(runtime.Dir().Path().c_str(), Ordinary, Ordinary), 0);
        ASSERT_EQ(chown((runtime.Dir() / "guard.lock").c_str(), Ordinary, Ordinary), 0);
    }
    const bool asRoot = geteuid() == 0;
    EXPECT_EQ(RunInChild([asRoot] {
                  // The group is changed first, because after setuid the process no longer has the
                  // right to change it. Exit code 2 keeps a failure here apart from a failed
                  // check.
                  if (asRoot && (setgid(Ordinary) != 0 || setuid(Ordinary) != 0))
                      return 2;
                  const MutexHandle handle = CreateNamedMutex(u"guard");
                  // The handle is valid here too; AccessDenied is how the caller learns that the
                  // name could not be examined.
                  return handle != nullptr && GetLastError() == ErrorCode::AccessDenied ? 0 : 1;
              }),
              0);
}

TEST_F(NamedMutexTest, UntrustedRuntimeFolderIsNotUsed) {
    // The fixture's folder is opened to all, so the search for a runtime folder has to pass it
    // over.
    chmod(runtime.Dir().Path().c_str(), 0777);
    // A name particular to this test, because the lock goes to a folder that is shared with other
    // programs of the same user.
    const MutexHandle handle = CreateNamedMutex(u"guard-untrusted-test");
    chmod(runtime.Dir().Path().c_str(), 0700);
    // No lock file may have been made in the folder while it was open to all.
    EXPECT_TRUE(FolderNames(runtime.Dir().Path()).empty());
    CloseNamedMutex(handle);
    // The lock went to the fallback folder instead; leave nothing behind there.
    unlink(("/tmp/varnok-" + std::to_string(geteuid()) + "/guard-untrusted-test.lock").c_str());
}

} // namespace
