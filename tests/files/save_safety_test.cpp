// What a save may replace and what it leaves behind: file-size limits, protected files, hard
// links, folders this user cannot write into, long names and temporary files of killed saves.

#include "file_fixture.h"

#include "files/course_records.h"
#include "platform/commdlg/scripted_dialogs.h"
#include "platform/system/temporary_names.h"

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Used as user number and as group number alike in the chown, setuid and setgid calls below.
constexpr uid_t NobodyUid = 65534;

// Runs body in a child process; its exit status, or 128 + the signal that ended it.
int InChild(const std::function<int()>& body) {
    // The child works on a copy of the whole fixture, so lowered limits, a changed user and
    // changes to the course end with it. The parent sees just the files and the exit status, which
    // is why body must return its verdict: an EXPECT that fails in the child would not fail the
    // test.
    pid_t pid = ::fork();
    // _exit leaves without running destructors or exit handlers, which belong to the parent's copy
    // of the test program.
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by SIGKILL, signal 9, gives 137, so a crash cannot pass for the small numbers
    // that the bodies return.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A process number that no process has: one of a child that has ended.
long EndedProcess() {
    // The waitpid matters: until the parent has collected it, an ended child still holds its
    // process number and would look alive to a check by number.
    pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return static_cast<long>(pid);
}

// A reader that keeps nothing, as the course tool's printing commands read.
class IgnoringSink : public CourseRecordSink {
public:
    bool OnLesson(const StoredText&) override { return true; }
    bool OnEntry(const StoredText&, const StoredText&, int32_t) override { return true; }
    void OnCurrentLesson(int32_t) override {}
    void OnDirection(int32_t) override {}
};

struct stat StatOf(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

class SaveSafetyTest : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        Store("course.vkc", old);
        FillWorkedExample(course);
    }
    void TearDown() override {
        // A test that stops early can leave the folder at 0555, where no entry can be removed by
        // an ordinary user. The rights come back before the base class tears down.
        std::filesystem::permissions(folder, std::filesystem::perms(0755));
        FileTest::TearDown();
    }
    bool Write(const std::string& name) { return course.Write(PathOf(name).c_str()); }
    // Entries enough for about 400 KB.
    void MakeLarge() {
        // 2000 entries of two texts with 100 characters each make 400,000 characters. They are
        // added to the entries the first lesson already has.
        const std::u16string text(100, u'x');
        for (int i = 0; i < 2000; ++i)
            course.LessonAt(0)->AddEntry(new Entry(text.c_str(), text.c_str()));
    }

    const Bytes old = Hex({0x01, 0x00, 0x02, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00});
    platform::ScriptedDialogs dialogs;
    DialogPrompts prompts;
    Session session{prompts};
    Course& course = session.course;
};

TEST_F(SaveSafetyTest, ASaveOverTheFileSizeLimitFailsLikeAnyOtherWrite) {
    MakeLarge();
    for (bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked ? "written in place" : "through a temporary file");
        if (hardLinked)
            std::filesystem::create_hard_link(folder / "course.vkc", folder / "link.vkc");
        const int status = InChild([&] {
            rlimit limit{64 << 10, 64 << 10};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            CopyText(course.path, CoursePathCapacity, PathOf("course.vkc").c_str());
            course.modified = 1;
            bool failedAsUsual =
                !course.Save(false) && course.modified == 1 && dialogs.boxes.size() == 1 &&
                dialogs.boxes[0].text == u"Course save error\ncourse.vkc: File too large";
            return failedAsUsual ? 0 : 1;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(Load("course.vkc"), old);
        EXPECT_EQ(Names().size(), hardLinked ? 2u : 1u);
    }
}

TEST_F(SaveSafetyTest, AWriteProtectedCourseIsNeverReplaced) {
    // No mode here has a write bit for anybody. The administrator could open such a file for
    // writing all the same, so in that case the refusal has to come from looking at the mode.
    for (auto mode : {0444, 0400, 0044}) {
        SCOPED_TRACE(mode);
        std::filesystem::permissions(folder / "course.vkc", std::filesystem::perms(mode));
        EXPECT_FALSE(Write("course.vkc"));
        EXPECT_EQ(Load("course.vkc"), old);
        // The mask drops the file type and keeps the permission bits with setuid, setgid and
        // sticky.
        EXPECT_EQ(StatOf(folder / "course.vkc").st_mode & 07777, static_cast<mode_t>(mode));
        EXPECT_EQ(Names(), std::vector<std::string>{"course.vkc"});
    }
}

TEST_F(SaveSafetyTest, ASaveKeepsOwnerGroupAndMode) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the administrator";
    ASSERT_EQ(::chown((folder / "course.vkc").c_str(), NobodyUid, NobodyUid), 0);
    // A new file under the common umask 022 would get 0644 and belong to the administrator, so
    // 0620 and the other owner can only come from the old file.
    std::filesystem::permissions(folder / "course.vkc", std::filesystem::perms(0620));
    ASSERT_TRUE(Write("course.vkc"));
    const struct stat info = StatOf(folder / "course.vkc");
    EXPECT_EQ(info.st_uid, NobodyUid);
    EXPECT_EQ(info.st_gid, NobodyUid);
    EXPECT_EQ(info.st_mode & 07777, 0620u);
    EXPECT_EQ(Load("course.vkc"), WorkedExample());
}

TEST_F(SaveSafetyTest, AHardLinkedCourseIsWrittenInPlaceAndStaysLinked) {
    std::filesystem::create_hard_link(folder / "course.vkc", folder / "other name.vkc");
    // Renaming a new file over the course would give it another inode and leave the second name
    // with the old content.
    const ino_t inode = StatOf(folder / "course.vkc").st_ino;
    MakeLarge(); // larger than the old file: the in-place write claims the room first
    ASSERT_TRUE(Write("course.vkc"));
    EXPECT_EQ(StatOf(folder / "course.vkc").st_ino, inode);
    EXPECT_EQ(StatOf(folder / "course.vkc").st_nlink, 2u);
    EXPECT_EQ(Load("other name.vkc"), Load("course.vkc"));
    Course back;
    back.Reset(false);
    ASSERT_EQ(back.Read(PathOf("other name.vkc").c_str()), ReadResult::Loaded);
    // The 2000 added entries and the one that the worked example puts into the first lesson.
    EXPECT_EQ(back.LessonAt(0)->EntryCount(), 2001);

    // Shorter again: the rest of the old content is cut off.
    FillWorkedExample(course);
    // Saved through the second name and read back through the first, the reverse of the save
    // above.
    ASSERT_TRUE(Write("other name.vkc"));
    EXPECT_EQ(Load("course.vkc"), WorkedExample());
    EXPECT_EQ(Names(), (std::vector<std::string>{"course.vkc", "other name.vkc"}));
}

// An in-place save (here of a hard-linked course) where the file system cannot claim room
// ahead: full storage at any write leaves the old course whole, and a kill at any write leaves
// a course that the next open finishes, so the file is always the old or the new course.
TEST_F(SaveSafetyTest, AnInPlaceSaveNeverTearsTheCourse) {
    const std::u16string text(100, u'x');
    for (int i = 0; i < 6000; ++i) // about 2.4 MB: several writes of each kind
        course.LessonAt(0)->AddEntry(new Entry(text.c_str(), text.c_str()));
    ASSERT_TRUE(Write("expected.vkc"));
    const Bytes fresh = Load("expected.vkc");
    std::filesystem::remove(folder / "expected.vkc");
    std::filesystem::create_hard_link(folder / "course.vkc", folder / "other name.vkc");
    const std::vector<std::string> names = {"course.vkc", "other name.vkc"};

    int kills = 0;
    for (bool kill : {false, true}) {
        for (int at = 1;; ++at) {
            SCOPED_TRACE((kill ? "killed at write " : "storage full at write ") +
                         std::to_string(at));
            Store("course.vkc", old);
            const int status = InChild([&] {
                platform::InjectFileFault(platform::FileOperation::Allocate, 1);
                if (kill)
                    platform::InjectFileKill(platform::FileOperation::Write, at);
                else
                    platform::InjectFileFault(platform::FileOperation::Write, at);
                return Write("course.vkc") ? 0 : 1;
            });
            if (!kill) {
                EXPECT_EQ(Load("course.vkc"), status == 0 ? fresh : old);
                EXPECT_EQ(Journals(), 0u);
            } else {
                kills += status == 128 + SIGKILL;
                // The next open finishes what the killed save began, also one that only reads
                // the records to print them.
                if (at % 2 == 0) {
                    IgnoringSink sink;
                    ASSERT_EQ(ReadCourseRecordsAt(sink, PathOf("other name.vkc").c_str()),
                              ReadResult::Loaded);
                } else {
                    Course back;
                    back.Reset(false);
                    ASSERT_EQ(back.Read(PathOf("other name.vkc").c_str()), ReadResult::Loaded);
                }
                EXPECT_TRUE(Load("course.vkc") == old || Load("course.vkc") == fresh);
                EXPECT_EQ(Journals(), 0u);
            }
            EXPECT_EQ(Names(), names);
            if (status == 0)
                break;
            ASSERT_LT(at, 200);
        }
    }
    EXPECT_GT(kills, 3);
}

// A save cut off while it overwrote the file, and storage that is full at the next open: the
// file cannot be finished yet, so the open reads what the save was writing and keeps the
// journal; a later open, once the storage takes it, finishes the file.
TEST_F(SaveSafetyTest, ACutOffSaveThatCannotBeFinishedYetIsReadFromItsJournal) {
    const std::u16string text(100, u'x');
    for (int i = 0; i < 6000; ++i)
        course.LessonAt(0)->AddEntry(new Entry(text.c_str(), text.c_str()));
    ASSERT_TRUE(Write("expected.vkc"));
    const Bytes fresh = Load("expected.vkc");
    std::filesystem::remove(folder / "expected.vkc");
    std::filesystem::create_hard_link(folder / "course.vkc", folder / "other name.vkc");
    const auto wholeJournals = [&] {
        size_t whole = 0;
        const std::filesystem::path saving = stateFolder / "varnok/saving";
        if (std::filesystem::exists(saving))
            for (const auto& item : std::filesystem::directory_iterator(saving))
                whole += item.path().extension() != ".part";
        return whole;
    };
    // The first write after the journal is whole is one of the file's own.
    for (int at = 1; wholeJournals() == 0; ++at) {
        ASSERT_LT(at, 200);
        Store("course.vkc", old);
        InChild([&] {
            platform::InjectFileKill(platform::FileOperation::Write, at);
            return Write("course.vkc") ? 0 : 1;
        });
    }
    const Bytes cutOff = Load("course.vkc");

    platform::InjectFileFault(platform::FileOperation::Write, 1, ENOSPC);
    Course back;
    back.Reset(false);
    ASSERT_EQ(back.Read(PathOf("other name.vkc").c_str()), ReadResult::Loaded);
    ASSERT_EQ(back.LessonCount(), course.LessonCount());
    EXPECT_EQ(back.LessonAt(0)->EntryCount(), course.LessonAt(0)->EntryCount());
    EXPECT_EQ(Load("course.vkc"), cutOff);
    EXPECT_EQ(wholeJournals(), 1u);

    platform::ClearFileFaults();
    IgnoringSink sink;
    ASSERT_EQ(ReadCourseRecordsAt(sink, PathOf("course.vkc").c_str()), ReadResult::Loaded);
    EXPECT_EQ(Load("course.vkc"), fresh);
    EXPECT_EQ(Journals(), 0u);
}

// The folder does not let this user add files: the course is written in place if this user
// may write it, and refused if not. The administrator may write anywhere, so the save then runs
// as another user.
TEST_F(SaveSafetyTest, AFolderThatTakesNoNewFilesStillLetsAWritableCourseBeSaved) {
    const bool administrator = ::geteuid() == 0;
    for (bool courseWritable : {true, false}) {
        SCOPED_TRACE(courseWritable ? "writable course" : "protected course");
        Store("course.vkc", old);
        std::filesystem::permissions(folder / "course.vkc",
                                     std::filesystem::perms(courseWritable ? 0644 : 0444));
        if (administrator) {
            ASSERT_EQ(::chown((folder / "course.vkc").c_str(), NobodyUid, NobodyUid), 0);
        }
        std::filesystem::permissions(folder, std::filesystem::perms(0555));
        const int status = InChild([&] {
            if (administrator && (::setgid(NobodyUid) != 0 || ::setuid(NobodyUid) != 0))
                return 2;
            // The other user's own folder for the journal of the in-place save.
            std::string state =
                (std::filesystem::temp_directory_path() / "varnok-state-XXXXXX").string();
            if (administrator && mkdtemp(state.data()) != nullptr)
                setenv("XDG_STATE_HOME", state.c_str(), 1);
            const bool written = Write("course.vkc");
            if (administrator)
                std::filesystem::remove_all(state);
            return written ? 0 : 1;
        });
        std::filesystem::permissions(folder, std::filesystem::perms(0755));
        EXPECT_EQ(status, courseWritable ? 0 : 1);
        EXPECT_EQ(Load("course.vkc"), courseWritable ? WorkedExample() : old);
        EXPECT_EQ(Names(), std::vector<std::string>{"course.vkc"});
    }
}

TEST_F(SaveSafetyTest, TemporaryNamesFitForEveryCourseName) {
    const std::string umlaut = "\xC3\xA4"; // two bytes
    std::string wide;
    // Stops at 252 bytes, as 250 is still below 251. All its characters take two bytes, so a cut
    // at an odd place would split one.
    while (wide.size() < 251)
        wide += umlaut;
    const std::string names[] = {"a.vkc", std::string(230, 'n'), std::string(231, 'n'),
                                 std::string(251, 'n') + ".vkc", wide};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        const std::string temporary = platform::TemporaryName(name, 4194304, 4294967295ul);
        EXPECT_LE(temporary.size(), 255u);
        // The part of the name that it keeps ends where a character ends.
        const size_t kept = temporary.find(".tmp-4194304-") - 1;
        // The temporary name opens with a dot, so the kept part is one byte shorter than the place
        // where ".tmp-" is found: for "a.vkc" that place is 6 and kept is 5.
        EXPECT_EQ(temporary.substr(1, kept), name.substr(0, kept));
        // In UTF-8 the later bytes of a character have 10 as their top bits. The first byte left
        // out must not be one: 0xC3 may be, 0xA4 may not.
        EXPECT_TRUE(kept == name.size() || (static_cast<unsigned char>(name[kept]) & 0xC0) != 0x80);
    }

    // 250 bytes make a valid file name, but leave no room for the dot and the ".tmp-" part unless
    // the name is shortened.
    const std::string longName = std::string(246, 'n') + ".vkc";
    Store(longName, old);
    ASSERT_TRUE(Write(longName));
    EXPECT_EQ(Load(longName), WorkedExample());
    EXPECT_EQ(Names(), (std::vector<std::string>{"course.vkc", longName}));
}

TEST_F(SaveSafetyTest, ASaveRemovesTheTemporaryFilesOfKilledSavesOfThatCourse) {
    const long ended = EndedProcess();
    const std::string longName = std::string(246, 'n') + ".vkc";
    struct Case {
        std::string name;
        bool stale;
    };
    // The second case shows that a file under this very process's number goes too, although the
    // process runs, while the one of process 1 stays.
    const Case cases[] = {
        {platform::TemporaryName("course.vkc", ended, 1), true},
        {platform::TemporaryName("course.vkc", static_cast<long>(::getpid()), 999), true},
        {platform::TemporaryName(longName, ended, 7), true},
        {platform::TemporaryName("course.vkc", 1, 2), false},       // its process still runs
        {platform::TemporaryName("course.vkc", ended, 5), false},   // someone holds its lock
        {platform::TemporaryName("other.vkc", ended, 1), false},    // another course's
        {".course.vkc.tmp-" + std::to_string(ended) + "-x", false}, // not a temporary name
    };
    for (const Case& c : cases)
        Store(c.name, old);
    // An flock belongs to the opened file, not to the process, so the save meets it as held even
    // though it runs in the same process. The index 4 must keep pointing at the case marked as
    // locked.
    const int locked = ::open((folder / cases[4].name).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);
    Store(longName, old);

    // Each save clears up for its own course, so both are needed to reach all stale files. The
    // lock is held until both are done.
    ASSERT_TRUE(Write("course.vkc"));
    ASSERT_TRUE(Write(longName));
    ::close(locked);
    const std::vector<std::string> names = Names();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::count(names.begin(), names.end(), c.name), c.stale ? 0 : 1);
    }
}

} // namespace
