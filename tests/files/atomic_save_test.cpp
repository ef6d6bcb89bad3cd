/*
 * Checks that saving a course replaces the file on disk completely or not at all. Each test starts
 * with a small old file in place and a course in memory whose bytes differ from it, so loading the
 * file afterwards tells which of the two is there. Failures come from injected file faults, from
 * texts too long for the format and from unusable paths; after them the tests also look for files
 * left behind. The remaining tests cover what a replacement has to preserve: a symbolic link and
 * the file's permissions.
 */
#include "file_fixture.h"

#include "files/course_format.h"

namespace {

class AtomicSaveTest : public FileTest {
protected:
    void SetUp() override {
        // The base set-up runs first, before Store puts a file into the test's folder.
        FileTest::SetUp();
        Store("course.vkc", old);
        FillWorkedExample(course);
    }
    // A header record with value 1 followed directly by an end record: a course file with no
    // lessons.
    const Bytes old = Hex({0x01, 0x00, 0x02, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00});
    Course course;
};

TEST_F(AtomicSaveTest, AFailureAtAnyStepLeavesTheOldFileAndNoTemporaryFile) {
    using platform::FileOperation;
    const FileOperation steps[] = {FileOperation::Create, FileOperation::Write, FileOperation::Sync,
                                   FileOperation::Rename};
    for (FileOperation step : steps) {
        SCOPED_TRACE(static_cast<int>(step));
        platform::InjectFileFault(step, 1);
        EXPECT_FALSE(course.Write(PathOf("course.vkc").c_str()));
        // Faults are cleared before the checks so that loading the file and the next round run
        // undisturbed.
        platform::ClearFileFaults();
        EXPECT_EQ(Load("course.vkc"), old);
        EXPECT_EQ(Names(), std::vector<std::string>{"course.vkc"});
        EXPECT_EQ(course.fileHandle, platform::InvalidFile);
    }
    // The same course object is saved after four failed attempts, so a failure must not spoil it
    // for a later save.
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
    // Each record takes 4 bytes of tag and size, 400 of characters and 12 for lengths, terminators
    // and score: 416 bytes, or 20.8 million in all.
    for (int i = 0; i < 50000; ++i)
        course.LessonAt(0)->AddEntry(new Entry(text.c_str(), text.c_str()));
    platform::InjectFileFault(platform::FileOperation::Sync, 1);
    EXPECT_FALSE(course.Write(PathOf("course.vkc").c_str()));
    platform::ClearFileFaults();
    EXPECT_EQ(Load("course.vkc"), old);
    EXPECT_EQ(Names(), std::vector<std::string>{"course.vkc"});
    EXPECT_TRUE(course.Write(PathOf("course.vkc").c_str()));
}

TEST_F(AtomicSaveTest, ATextTooLongForTheFormatFailsTheWrite) {
    const std::u16string name(MaxLessonNameLength + 1, u'n');
    const std::u16string text(MaxEntryTextsLength, u't');
    struct Case {
        const char* what;
        const char16_t* lessonName;
        const char16_t* a;
        const char16_t* b;
        bool fits;
    };
    // Skipping the first character of name gives exactly the longest allowed length. For the pair
    // the limit applies to the sum: a none side counts 0, while "b" adds the one character too
    // many.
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
        // A case that fits has replaced the file, so the old bytes are put back for the next
        // comparison.
        Store("course.vkc", old);
    }
}

TEST_F(AtomicSaveTest, WritesThroughASymbolicLinkToItsTarget) {
    std::filesystem::create_directory(folder / "real");
    Store("real/target.vkc", old);
    // The relative target is resolved from the folder that holds the link. Renaming a new file
    // onto the link itself would turn it into a plain file and leave the target unchanged.
    std::filesystem::create_symlink("real/target.vkc", folder / "link.vkc");
    ASSERT_TRUE(course.Write(PathOf("link.vkc").c_str()));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.vkc"));
    EXPECT_EQ(Load("real/target.vkc"), WorkedExample());
    std::vector<std::string> inReal;
    for (const auto& item : std::filesystem::directory_iterator(folder / "real"))
        inReal.push_back(item.path().filename().string());
    EXPECT_EQ(inReal, std::vector<std::string>{"target.vkc"});
}

// A file renamed into place brings its own permission bits, so the old file's bits have to be
// carried over to it.
TEST_F(AtomicSaveTest, KeepsThePermissionsOfTheReplacedFile) {
    std::filesystem::permissions(folder / "course.vkc", std::filesystem::perms(0640));
    ASSERT_TRUE(course.Write(PathOf("course.vkc").c_str()));
    EXPECT_EQ(std::filesystem::status(folder / "course.vkc").permissions(),
              std::filesystem::perms(0640));
}

TEST_F(AtomicSaveTest, PlacesThatCannotTakeTheFileFailCleanly) {
    std::filesystem::create_directory(folder / "sub");
    const std::string places[] = {"missing/course.vkc", "sub", ""};
    for (const std::string& place : places) {
        SCOPED_TRACE(place);
        // The empty place is passed on as an empty path, without the test folder in front.
        std::u16string path = place.empty() ? u"" : PathOf(place);
        EXPECT_FALSE(course.Write(path.c_str()));
        EXPECT_TRUE(std::filesystem::is_directory(folder / "sub"));
        // A temporary file must not remain inside the folder that was named as the target either.
        EXPECT_TRUE(std::filesystem::is_empty(folder / "sub"));
        EXPECT_EQ(Names(), (std::vector<std::string>{"course.vkc", "sub"}));
    }
}

} // namespace
