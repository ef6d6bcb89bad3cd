/*
 * Checks what KeepCourseUnasked does with a course when nobody can be asked: save it to its own
 * file, write it to a recovery folder, or report it lost. The two tables set up files, a Course
 * and its FileHold for each case, make the call with a fixed time, and compare the result, the
 * paths and the bytes on disk. In the second table the hold is taken before the disk is changed,
 * so that the change can be noticed. The remaining tests cover the mode and the name of a recovery
 * file.
 */
#include "file_fixture.h"

#include "files/course_keep.h"
#include "platform/system/file_hold.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Month, day, hour, minute and second have one digit each, so the expected names also check the
// padding: 20260307-090501.
const platform::LocalTime FixedNow{2026, 3, 7, 9, 5, 1};

TEST_F(FileTest, KeepingWithoutDialogsSavesOrRecoversAndNeverReplaces) {
    enum class Start { Unchanged, Pristine, Titled, Untitled, TitledInMissingFolder };
    const struct {
        const char* name;
        Start start;
        bool recoveryNameTaken;
        bool foldersTakeNothing;
        KeepResult result;
        const char* recoveryFile; // "" when none is written
    } cases[] = {
        {"unchanged since its save", Start::Unchanged, false, false, KeepResult::NothingToKeep, ""},
        {"untitled and pristine", Start::Pristine, false, false, KeepResult::NothingToKeep, ""},
        {"changed, with a path", Start::Titled, false, false, KeepResult::Saved, ""},
        {"changed and untitled", Start::Untitled, false, false, KeepResult::Recovered,
         "varnok-recovered-20260307-090501.vkc"},
        {"the recovery name is taken", Start::Untitled, true, false, KeepResult::Recovered,
         "varnok-recovered-20260307-090501-2.vkc"},
        {"its own file cannot be written", Start::TitledInMissingFolder, false, false,
         KeepResult::Recovered, "varnok-recovered-20260307-090501.vkc"},
        {"no folder takes a recovery file", Start::Untitled, false, true, KeepResult::Lost, ""},
    };
    const Bytes taken = Hex({'o', 'l', 'd'});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The count of files in rescue further down needs an empty folder, and the check for
        // own.vkc needs the one saved by an earlier case gone.
        std::filesystem::remove_all(folder / "rescue");
        std::filesystem::create_directories(folder / "rescue");
        std::filesystem::remove(folder / "own.vkc");
        if (c.recoveryNameTaken)
            Store("rescue/varnok-recovered-20260307-090501.vkc", taken);
        Course course;
        platform::FileHold hold;
        FillWorkedExample(course);
        course.modified = 1;
        switch (c.start) {
        case Start::Unchanged:
            CopyText(course.path, CoursePathCapacity, PathOf("own.vkc").c_str());
            course.modified = 0;
            break;
        case Start::Pristine:
            // Reset drops the worked example again. The mark is set even so: NothingToKeep is
            // expected, so the mark alone must not lead to a recovery file.
            course.Reset(true);
            course.modified = 1;
            break;
        case Start::Titled:
            CopyText(course.path, CoursePathCapacity, PathOf("own.vkc").c_str());
            break;
        case Start::Untitled:
            break;
        case Start::TitledInMissingFolder:
            CopyText(course.path, CoursePathCapacity, PathOf("gone/own.vkc").c_str());
            break;
        }
        // The first folder is missing in both lists, so a file in rescue shows that a failing
        // folder is passed over for the next. With two missing folders the result is Lost.
        const std::vector<std::u16string> folders =
            c.foldersTakeNothing
                ? std::vector<std::u16string>{PathOf("missing"), PathOf("missing too")}
                : std::vector<std::u16string>{PathOf("missing"), PathOf("rescue")};
        std::u16string recoveryPath;
        EXPECT_EQ(KeepCourseUnasked(course, hold, folders, FixedNow, recoveryPath), c.result);

        EXPECT_EQ(std::filesystem::exists(folder / "own.vkc"), c.result == KeepResult::Saved);
        if (c.result == KeepResult::Saved) {
            EXPECT_EQ(Load("own.vkc"), WorkedExample());
        }
        if (*c.recoveryFile != '\0') {
            EXPECT_EQ(recoveryPath, PathOf(std::string("rescue/") + c.recoveryFile));
            EXPECT_EQ(Load(std::string("rescue/") + c.recoveryFile), WorkedExample());
        } else {
            EXPECT_EQ(recoveryPath, u"");
        }
        if (c.recoveryNameTaken) {
            EXPECT_EQ(Load("rescue/varnok-recovered-20260307-090501.vkc"), taken);
        }
        // Counting also catches files left behind under other names. With the recovery name taken,
        // 1 + 1 = 2 files are expected; after a save or a loss, none.
        const size_t files = std::distance(std::filesystem::directory_iterator(folder / "rescue"),
                                           std::filesystem::directory_iterator());
        EXPECT_EQ(files, (*c.recoveryFile != '\0' ? 1u : 0u) + (c.recoveryNameTaken ? 1u : 0u));
        // Kept: nothing is left to ask about; lost: the course still says it is changed.
        if (c.result != KeepResult::NothingToKeep) {
            // NothingToKeep is left out because its two cases start with different marks, 0 and 1.
            EXPECT_EQ(course.modified, c.result == KeepResult::Lost ? 1 : 0);
        }
    }
}

// Nobody is there to ask when the program is ended from outside: a course file that is no
// longer the one the course came from is left alone, and the course goes to a recovery file
// no more open than its own file.
TEST_F(FileTest, KeepingLeavesAFileChangedOnDiskAloneAndRecoversInstead) {
    enum class Change {
        None,
        Rewritten,
        RenamedOver,
        LinkElsewhere,
        LinkToNothing,
        OtherUsersLink, // another user put a link of theirs in its place, to another file
        ToolHolds,
    };
    const struct {
        const char* name;
        Change change;
        mode_t mode;
        KeepResult result;
        mode_t narrowed = 0; // the mode the file at the path is given afterwards; 0: none
        // Defaults to the mode own.vkc had when the course was opened, so mode must be declared
        // first. Where the file at the path is narrowed from 0644 to 0600, the recovery file must
        // follow the tighter mode.
        mode_t recovered = mode;
    } cases[] = {
        {"unchanged", Change::None, 0644, KeepResult::Saved},
        {"rewritten in place", Change::Rewritten, 0644, KeepResult::Diverted},
        {"rewritten in place and made private", Change::Rewritten, 0644, KeepResult::Diverted, 0600,
         0600},
        {"another file renamed over it", Change::RenamedOver, 0600, KeepResult::Diverted},
        {"its link now leads to another file", Change::LinkElsewhere, 0640, KeepResult::Diverted},
        {"its link now leads to a private file", Change::LinkElsewhere, 0644, KeepResult::Diverted,
         0600, 0600},
        {"its link now leads nowhere", Change::LinkToNothing, 0644, KeepResult::Diverted},
        {"another user's link in its place", Change::OtherUsersLink, 0644, KeepResult::Diverted},
        {"a tool is replacing it", Change::ToolHolds, 0400, KeepResult::Diverted},
    };
    const Bytes theirs = Hex({'t', 'h', 'e', 'i', 'r', 's'});
    // With the mask at 0 the modes checked below are those the program asked for; a mask such as
    // 022 could hide a recovery file created too open.
    const mode_t mask = ::umask(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.change == Change::OtherUsersLink && ::geteuid() != 0)
            continue; // only the administrator can give a link to another user
        std::filesystem::remove_all(folder / "rescue");
        std::filesystem::create_directories(folder / "rescue");
        // remove takes away a link itself, not the file it leads to, so each name is listed. Fresh
        // files keep the modes of one case out of the next.
        for (const char* name : {"link.vkc", "own.vkc", "other.vkc", "gone.vkc"})
            std::filesystem::remove(folder / name);
        Store("own.vkc", WorkedExample());
        Store("other.vkc", theirs);
        ::chmod((folder / "own.vkc").c_str(), c.mode);
        std::filesystem::create_symlink("own.vkc", folder / "link.vkc");
        // A tool that held the file when the course was read keeps the program's lock away.
        const int tool = ::open((folder / "own.vkc").c_str(), O_RDONLY);
        if (c.change == Change::ToolHolds) {
            ASSERT_EQ(::flock(tool, LOCK_EX), 0);
        }
        Course course;
        platform::FileHold hold;
        course.Reset(false);
        ASSERT_EQ(course.Read(PathOf("link.vkc").c_str()), ReadResult::Loaded);
        CopyText(course.path, CoursePathCapacity, PathOf("link.vkc").c_str());
        // Take is expected to succeed in the ToolHolds case too, although the tool already has the
        // lock.
        ASSERT_TRUE(hold.Take(course.path));
        course.modified = 1;
        // Read before the disk changes: the recovery file must hold these bytes, since only the
        // course's mark was altered.
        const Bytes mine = Load("own.vkc");
        switch (c.change) {
        case Change::None:
        case Change::ToolHolds:
            break;
        case Change::Rewritten:
            Store("own.vkc", theirs);
            break;
        case Change::RenamedOver:
            std::filesystem::rename(folder / "other.vkc", folder / "own.vkc");
            break;
        case Change::LinkElsewhere:
        case Change::LinkToNothing:
            // own.vkc stays as it was here, so a look at the file first opened would not show the
            // change; the path has to be followed again.
            std::filesystem::remove(folder / "link.vkc");
            std::filesystem::create_symlink(
                c.change == Change::LinkElsewhere ? "other.vkc" : "gone.vkc", folder / "link.vkc");
            break;
        case Change::OtherUsersLink:
            std::filesystem::remove(folder / "link.vkc");
            std::filesystem::create_symlink("other.vkc", folder / "link.vkc");
            // lchown changes the owner of the link; chown would follow it and change other.vkc.
            ASSERT_EQ(::lchown((folder / "link.vkc").c_str(), 65534, 65534), 0);
            break;
        }
        // chmod follows the link, so this narrows the file now found at the path: own.vkc when
        // rewritten, other.vkc when the link was moved.
        if (c.narrowed != 0) {
            ::chmod((folder / "link.vkc").c_str(), c.narrowed);
        }
        // Read after the change, so that the comparisons show what the call did and not what the
        // case did.
        const Bytes before = Load("own.vkc");
        const Bytes otherBefore = Load("other.vkc");
        std::u16string recoveryPath;
        EXPECT_EQ(KeepCourseUnasked(course, hold, {PathOf("rescue")}, FixedNow, recoveryPath),
                  c.result);
        ::close(tool);

        if (c.result == KeepResult::Saved) {
            EXPECT_EQ(recoveryPath, u"");
            continue;
        }
        EXPECT_EQ(Load("own.vkc"), before);
        EXPECT_EQ(Load("other.vkc"), otherBefore);
        // Writing through the dangling link would have created its target.
        EXPECT_FALSE(std::filesystem::exists(folder / "gone.vkc"));
        EXPECT_EQ(recoveryPath, PathOf("rescue/varnok-recovered-20260307-090501.vkc"));
        EXPECT_EQ(Load("rescue/varnok-recovered-20260307-090501.vkc"), mine);
        struct stat info;
        ASSERT_EQ(::stat((folder / "rescue/varnok-recovered-20260307-090501.vkc").c_str(), &info),
                  0);
        EXPECT_EQ(info.st_mode & 0777, c.recovered);
    }
    ::umask(mask);
}

// An untitled course has no file whose mode could be a guide, so 0600 is expected. With the mask
// at 0 that restriction must come from the program.
TEST_F(FileTest, AnUntitledCourseIsRecoveredForItsUserAlone) {
    const mode_t mask = ::umask(0);
    Course course;
    platform::FileHold hold;
    FillWorkedExample(course);
    course.modified = 1;
    std::u16string recoveryPath;
    EXPECT_EQ(KeepCourseUnasked(course, hold, {PathOf("")}, FixedNow, recoveryPath),
              KeepResult::Recovered);
    ::umask(mask);
    struct stat info;
    ASSERT_EQ(::stat((folder / "varnok-recovered-20260307-090501.vkc").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The first try gets no number; later ones append theirs without padding, as in -12.
TEST(RecoveryFileName, SaysWhenAndCountsFurtherTries) {
    EXPECT_EQ(RecoveryFileName({2026, 12, 31, 23, 59, 58}, 1),
              u"varnok-recovered-20261231-235958.vkc");
    EXPECT_EQ(RecoveryFileName(FixedNow, 1), u"varnok-recovered-20260307-090501.vkc");
    EXPECT_EQ(RecoveryFileName(FixedNow, 12), u"varnok-recovered-20260307-090501-12.vkc");
}

} // namespace
