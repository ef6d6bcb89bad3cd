/*
 * Checks that saving a course over an existing file replaces it whole or leaves it byte for byte
 * as it was. Each test starts with a small old file on disk and the worked example in memory,
 * calls Course::Write, then compares the file's bytes and usually the folder's listing. Faults are
 * armed in the platform's file layer, while the checks read through the standard library. The
 * later tests save through links and onto files with set permissions, ACLs and attributes, which a
 * replaced file would otherwise lose.
 */
#include "file_fixture.h"

#include "files/course_format.h"
#include "platform/system/file.h"

#include <cstring>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

class AtomicSaveTest : public FileTest {
protected:
    // The base SetUp has to run first, because it makes the folder that Store writes into.
    void SetUp() override {
        FileTest::SetUp();
        Store("course.vkc", old);
        FillWorkedExample(course);
    }
    // A header record followed at once by an end record, ten bytes. It differs from what the
    // worked example is written as, so a comparison tells which of the two is on disk.
    const Bytes old = Hex({0x01, 0x00, 0x02, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00});
    Course course;
};

TEST_F(AtomicSaveTest, AFailureAtAnyStepLeavesTheOldFileAndNoTemporaryFile) {
    using platform::FileOperation;
    const FileOperation steps[] = {FileOperation::Create, FileOperation::Write, FileOperation::Sync,
                                   FileOperation::Rename};
    // All rounds share one course and one file, so each also starts from whatever the failed save
    // before it left.
    for (FileOperation step : steps) {
        SCOPED_TRACE(static_cast<int>(step));
        platform::InjectFileFault(step, 1);
        EXPECT_FALSE(course.Write(PathOf("course.vkc").c_str()));
        // Disarmed in every round, so that a fault that was not used up cannot hit the next step
        // or the final save.
        platform::ClearFileFaults();
        EXPECT_EQ(Load("course.vkc"), old);
        EXPECT_EQ(Names(), std::vector<std::string>{"course.vkc"});
        EXPECT_EQ(course.fileHandle, platform::InvalidFile);
    }
    // The same course object still saves in full after four failures, so a failed attempt leaves
    // no state that blocks a retry.
    ASSERT_TRUE(course.Write(PathOf("course.vkc").c_str()));
    EXPECT_EQ(Load("course.vkc"), WorkedExample());
    EXPECT_EQ(Names(), std::vector<std::string>{"course.vkc"});
}

// A large file is flushed in the background while it is written. The system reports a failed
// flush only once, so the save must fail on that report, not on the last flush alone.
TEST_F(AtomicSaveTest, AFlushThatFailsWhileALargeCourseIsWrittenFailsTheSave) {
    course.Reset(false);
    course.AddLesson(u"L");
    const std::u16string text(100, u'x'); // 50,000 entries: about 20 MB
    // Each record takes 4 bytes of tag and size, 400 of text and 12 of lengths, NULs and score:
    // 416 bytes, times 50,000 is 20.8 million.
    for (int i = 0; i < 50000; ++i)
        course.LessonAt(0)->AddEntry(new Entry(text.c_str(), text.c_str()));
    platform::InjectFileFault(platform::FileOperation::Sync, 1);
    EXPECT_FALSE(course.Write(PathOf("course.vkc").c_str()));
    platform::ClearFileFaults();
    EXPECT_EQ(Load("course.vkc"), old);
    EXPECT_EQ(Names(), std::vector<std::string>{"course.vkc"});
    // The failure belongs to the one save: with the fault gone, the same course can be written.
    EXPECT_TRUE(course.Write(PathOf("course.vkc").c_str()));
}

TEST_F(AtomicSaveTest, ATextTooLongForTheFormatFailsTheWrite) {
    // One character over the limit; the case that fits skips the first one with c_str() + 1. The
    // cases hold bare pointers into these two strings, so both must outlive the table.
    const std::u16string name(MaxLessonNameLength + 1, u'n');
    const std::u16string text(MaxEntryTextsLength, u't');
    struct Case {
        const char* what;
        const char16_t* lessonName;
        const char16_t* a;
        const char16_t* b;
        bool fits;
    };
    // The limit for a pair counts both texts together: a full A fits beside no B, and a single
    // letter in B is already too much.
    const Case cases[] = {
        {"longest name", name.c_str() + 1, u"a", u"b", true},
        {"name one longer", name.c_str(), u"a", u"b", false},
        {"longest pair", u"L", text.c_str(), nullptr, true},
        {"pair one longer", u"L", text.c_str(), u"b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        course.Reset(false);
        course.AddLesson(c.lessonName);
        course.LessonAt(0)->AddEntry(new Entry(c.a, c.b));
        EXPECT_EQ(course.Write(PathOf("course.vkc").c_str()), c.fits);
        if (!c.fits) {
            EXPECT_EQ(Load("course.vkc"), old);
        }
        EXPECT_EQ(Names(), std::vector<std::string>{"course.vkc"});
        // A case that fits has replaced the file, so the old bytes are put back for the next case
        // to compare with.
        Store("course.vkc", old);
    }
}

TEST_F(AtomicSaveTest, WritesThroughASymbolicLinkToItsTarget) {
    std::filesystem::create_directory(folder / "real");
    Store("real/target.vkc", old);
    // The target is relative and is resolved from the folder that holds the link, not from the
    // working directory.
    std::filesystem::create_symlink("real/target.vkc", folder / "link.vkc");
    ASSERT_TRUE(course.Write(PathOf("link.vkc").c_str()));
    // A rename onto the link's own path would put a regular file in its place and leave the target
    // old.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.vkc"));
    EXPECT_EQ(Load("real/target.vkc"), WorkedExample());
    std::vector<std::string> inReal;
    // Names() lists only the top folder, so a temporary file left beside the target would show up
    // only here.
    for (const auto& item : std::filesystem::directory_iterator(folder / "real"))
        inReal.push_back(item.path().filename().string());
    EXPECT_EQ(inReal, std::vector<std::string>{"target.vkc"});
}

TEST_F(AtomicSaveTest, KeepsThePermissionsOfTheReplacedFile) {
    // 0640 differs from the 0644 a new file usually gets under umask 022, so a save that did not
    // carry the mode over would show.
    std::filesystem::permissions(folder / "course.vkc", std::filesystem::perms(0640));
    ASSERT_TRUE(course.Write(PathOf("course.vkc").c_str()));
    EXPECT_EQ(std::filesystem::status(folder / "course.vkc").permissions(),
              std::filesystem::perms(0640));
}

TEST_F(AtomicSaveTest, PlacesThatCannotTakeTheFileFailCleanly) {
    std::filesystem::create_directory(folder / "sub");
    // In turn: the parent folder does not exist, the path is itself a folder, and the path is
    // empty.
    const std::string places[] = {"missing/course.vkc", "sub", ""};
    for (const std::string& place : places) {
        SCOPED_TRACE(place);
        // PathOf("") would name the test folder itself, so the empty path is passed bare.
        std::u16string path = place.empty() ? u"" : PathOf(place);
        EXPECT_FALSE(course.Write(path.c_str()));
        EXPECT_TRUE(std::filesystem::is_directory(folder / "sub"));
        EXPECT_TRUE(std::filesystem::is_empty(folder / "sub"));
        EXPECT_EQ(Names(), (std::vector<std::string>{"course.vkc", "sub"}));
    }
}

// A link that leads nowhere counts as a file (Save As asks before it replaces it). A save
// follows a link only as the system's protections would, and never makes a file through one
// that leads out of its folder.
TEST_F(AtomicSaveTest, LinksAreFollowedOnlyWhereTheyAreSafe) {
    const bool administrator = ::geteuid() == 0;
    std::filesystem::create_directory(folder / "elsewhere");
    std::filesystem::create_directory(folder / "shared");
    // The mode of /tmp: everyone may write, and the sticky bit keeps users from removing each
    // other's files.
    std::filesystem::permissions(folder / "shared", std::filesystem::perms(01777));
    const struct {
        const char* name;
        const char* link;   // in the test folder, or in the shared sticky folder
        const char* target; // relative to the link
        uid_t owner;        // of the link; 0: this user
        bool written;
        const char* madeAt; // what the save makes or changes, "" for nothing
    } cases[] = {
        {"to nothing in its folder", "link.vkc", "new.vkc", 0, true, "new.vkc"},
        {"to nothing in another folder", "link.vkc", "elsewhere/new.vkc", 0, false, ""},
        {"to nothing, upwards", "link.vkc", "../outside.vkc", 0, false, ""},
        {"to an existing course elsewhere", "link.vkc", "elsewhere/there.vkc", 0, true,
         "elsewhere/there.vkc"},
        {"owned by another user", "link.vkc", "course.vkc", 65534, false, ""},
        {"another user's, in a shared sticky folder", "shared/link.vkc", "../course.vkc", 65534,
         false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner != 0 && !administrator)
            continue; // only the administrator can give a link to another user
        // Every round starts from the same files, since the rows that are written change new.vkc
        // or there.vkc. Removing a name that is absent is no error, and removing a link leaves its
        // target alone.
        Store("course.vkc", old);
        Store("elsewhere/there.vkc", old);
        std::filesystem::remove(folder / "new.vkc");
        std::filesystem::remove(folder / c.link);
        std::filesystem::create_symlink(c.target, folder / c.link);
        if (c.owner != 0) {
            // lchown changes the link itself, where chown would follow it to the target.
            ASSERT_EQ(::lchown((folder / c.link).c_str(), c.owner, c.owner), 0);
        }
        EXPECT_TRUE(platform::FileExists(PathOf(c.link).c_str()));
        EXPECT_EQ(course.Write(PathOf(c.link).c_str()), c.written);
        EXPECT_TRUE(std::filesystem::is_symlink(folder / c.link));
        if (*c.madeAt != '\0') {
            EXPECT_EQ(Load(c.madeAt), WorkedExample());
        }
        // course.vkc is the target of the last two rows, both refused, so it keeps the old bytes
        // in every round.
        EXPECT_EQ(Load("course.vkc"), old);
        if (std::string(c.madeAt) != "elsewhere/there.vkc") {
            EXPECT_EQ(Load("elsewhere/there.vkc"), old);
        }
        EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere/new.vkc"));
        // This path lies beside the test folder, where TearDown would not clear it away.
        EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "outside.vkc"));
        std::filesystem::remove(folder / c.link);
    }
}

// Extended attributes, the access ACL among them, stay with the course: 0600 with one more
// user allowed stays just that, and no group gains access.
TEST_F(AtomicSaveTest, ASaveKeepsTheAclAndTheExtendedAttributes) {
    const std::string path = (folder / "course.vkc").string();
    ::chmod(path.c_str(), 0600);
    // An access ACL as the system stores it: version 2, then (tag, permissions, id) entries:
    // owner rw, user 65534 rw, group none, mask rw, others none.
    struct AclEntry {
        uint16_t tag;
        uint16_t permissions;
        uint32_t id;
    };
    // 4 bytes of version and five entries of 8 bytes, 44 in all without padding, so the struct can
    // be stored and compared as raw memory.
    struct {
        uint32_t version = 2;
        AclEntry entries[5] = {{0x01, 6, 0xFFFFFFFF},
                               {0x02, 6, 65534},
                               {0x04, 0, 0xFFFFFFFF},
                               {0x10, 6, 0xFFFFFFFF},
                               {0x20, 0, 0xFFFFFFFF}};
    } acl;
    const std::string note = "kept with the course";
    if (::setxattr(path.c_str(), "user.varnok.note", note.data(), note.size(), 0) != 0 ||
        ::setxattr(path.c_str(), "system.posix_acl_access", &acl, sizeof acl, 0) != 0)
        GTEST_SKIP() << "this file system keeps no ACL or user attribute";
    // Read after the ACL is set: with a mask present, the group bits of the mode show the mask, so
    // 0600 now reads as 0660.
    const struct stat before = [&] {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info;
    }();

    ASSERT_TRUE(course.Write(PathOf("course.vkc").c_str()));
    EXPECT_EQ(Load("course.vkc"), WorkedExample());
    struct stat after {};
    ::stat(path.c_str(), &after);
    // The mask 07777 drops the file type and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    char value[256] = {};
    ASSERT_EQ(::getxattr(path.c_str(), "user.varnok.note", value, sizeof value),
              static_cast<ssize_t>(note.size()));
    EXPECT_EQ(std::string(value, note.size()), note);
    decltype(acl) kept{};
    // kept starts with the same version as acl by its default initialisers, and its entries too,
    // so the comparison proves something only once all 44 bytes are known to have been read.
    ASSERT_EQ(::getxattr(path.c_str(), "system.posix_acl_access", &kept, sizeof kept),
              static_cast<ssize_t>(sizeof acl));
    // The mode alone is not enough: 0660 without the ACL would give the owning group real access.
    EXPECT_EQ(std::memcmp(&kept, &acl, sizeof acl), 0);
}

} // namespace
