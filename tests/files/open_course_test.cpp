// A course open in the program: held against tools, guarded against changes made on disk, and
// always saveable again.

#include "file_fixture.h"

#include "files/course_format.h"
#include "platform/commdlg/scripted_dialogs.h"
#include "platform/system/file_hold.h"

#include <cstdio>
#include <string_view>

namespace {

// Low byte first; bits above the sixteenth are lost. 40000 is 0x9C40 and is stored as 40 9C.
void PutU16(Bytes& b, unsigned v) {
    b.push_back(uint8_t(v & 0xFF));
    b.push_back(uint8_t(v >> 8));
}

// Stores the count of UTF-16 units, the units, and a closing zero that the count leaves out: x
// becomes 01 00 78 00 00 00, which is 2 * 1 + 4 bytes.
void PutString(Bytes& b, std::u16string_view s) {
    PutU16(b, unsigned(s.size()));
    for (char16_t c : s)
        PutU16(b, c);
    PutU16(b, 0);
}

// A course file of one lesson with one entry; the record sizes are what a writer that did not
// check would store (cut to 16 bits): the reader does not consult them.
Bytes CourseBytes(std::u16string_view lesson, std::u16string_view a, std::u16string_view b) {
    Bytes bytes = Hex({0x01, 0x00, 0x02, 0x00, 0x01, 0x00});
    PutU16(bytes, TagLesson);
    // For the 40000 letters used below, 2 * 40000 + 4 is 80004, of which the cut leaves 14468.
    PutU16(bytes, unsigned(2 * lesson.size() + 4) & 0xFFFF);
    PutString(bytes, lesson);
    PutU16(bytes, TagEntry);
    // The 12 is made up of count and closing zero for two texts, 8 bytes, and the two zero values
    // after them, 4 bytes. The bytes added by the loop are not counted.
    PutU16(bytes, unsigned(2 * a.size() + 2 * b.size() + 12) & 0xFFFF);
    PutString(bytes, a);
    PutString(bytes, b);
    PutU16(bytes, 0);
    PutU16(bytes, 0);
    for (int v : {0x05, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00})
        bytes.push_back(uint8_t(v));
    return bytes;
}

// Starts each test with course.vkc on disk and open in a session. The order of the members
// matters: session is built from prompts, and course refers into session.
class OpenCourseTest : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        path = PathOf("course.vkc");
        Store("course.vkc", WorkedExample());
        ASSERT_TRUE(course.Open(path.c_str()));
        ASSERT_EQ(Text(course.path), path);
    }
    // Tries to take the file as another tool would. The tool object ends with the call, so only
    // the answer of that moment comes back.
    platform::ExclusiveHold ToolHold() {
        platform::ExclusiveFileHold tool;
        return tool.Take((folder / "course.vkc").c_str());
    }

    platform::ScriptedDialogs dialogs;
    DialogPrompts prompts;
    Session session{prompts};
    Course& course = session.course;
    std::u16string path;
};

TEST_F(OpenCourseTest, ToolsFindTheOpenCourseHeldUntilAnotherReplacesIt) {
    EXPECT_EQ(ToolHold(), platform::ExclusiveHold::Busy);
    // Without the mark Save would write nothing, and no new file would take the old one's place.
    course.modified = 1;
    ASSERT_TRUE(course.Save(false)); // a new file took the old one's place: held as well
    EXPECT_EQ(ToolHold(), platform::ExclusiveHold::Busy);
    course.Reset(true); // New
    EXPECT_EQ(ToolHold(), platform::ExclusiveHold::Taken);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(OpenCourseTest, AChangeMadeOnDiskIsReplacedOnlyWhenTheUserSaysYes) {
    const Bytes theirs = CourseBytes(u"theirs", u"x", u"y");
    const std::u16string question =
        u"course.vkc was changed on disk by another program.\nReplace it with this course?";
    // The second round starts from the file saved in the first, so a change must also be noticed
    // against the course's own last save, not just against its opening.
    for (bool replacedByRename : {false, true}) {
        SCOPED_TRACE(replacedByRename ? "another file renamed over it" : "rewritten in place");
        if (replacedByRename) {
            Store("theirs.tmp", theirs);
            std::rename((folder / "theirs.tmp").c_str(), (folder / "course.vkc").c_str());
        } else {
            Store("course.vkc", theirs);
        }
        dialogs.Clear();
        course.modified = 1;
        // After a No the save fails, the course stays marked as changed and the other program's
        // bytes stay on disk, so the save can be tried again below.
        dialogs.AnswerQuestion(false);
        EXPECT_FALSE(course.Save(false));
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text, question);
        EXPECT_EQ(dialogs.boxes[0].style, platform::BoxYesNo);
        EXPECT_EQ(course.modified, 1);
        EXPECT_EQ(Load("course.vkc"), theirs);

        dialogs.AnswerQuestion(true);
        EXPECT_TRUE(course.Save(false));
        EXPECT_EQ(course.modified, 0);
        EXPECT_EQ(Load("course.vkc"), WorkedExample());

        // Unchanged since this save: no question.
        course.modified = 1;
        // The two boxes are the No and the Yes above; this save must not add a third.
        EXPECT_TRUE(course.Save(false));
        EXPECT_EQ(dialogs.boxes.size(), 2u);
    }
}

TEST_F(OpenCourseTest, ANewCourseNamedForAFileThatAppearsMeanwhileAsksBeforeReplacingIt) {
    const std::u16string named = PathOf("named.vkc");
    // The course gets its path although no file is there yet, and still counts as unchanged.
    session.StartNamed(named.c_str());
    EXPECT_EQ(Text(course.path), named);
    EXPECT_EQ(course.modified, 0);
    ASSERT_EQ(course.LessonCount(), 1);
    EXPECT_TRUE(course.Save(false)); // unchanged: nothing is written
    EXPECT_FALSE(std::filesystem::exists(folder / "named.vkc"));

    const Bytes theirs = CourseBytes(u"theirs", u"x", u"y");
    Store("named.vkc", theirs); // another program made it
    course.modified = 1;
    dialogs.AnswerQuestion(false);
    EXPECT_FALSE(course.Save(false));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].style, platform::BoxYesNo);
    EXPECT_EQ(Load("named.vkc"), theirs);

    // Gone again: written without a question, and from then on held as any saved course.
    std::filesystem::remove(folder / "named.vkc");
    // The one box is from the refused save: with the file gone there is nothing to replace.
    EXPECT_TRUE(course.Save(false));
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder / "named.vkc"));
}

TEST_F(OpenCourseTest, AFileWithTextsLongerThanAFileStoresOpensCutAndCanBeSavedAgain) {
    const std::u16string huge(40000, u'h');
    // One unit too long, with the limit falling inside the surrogate pair. Both halves must go, so
    // MaxEntryTextsLength - 1 units stay.
    std::u16string pairEnd = std::u16string(MaxEntryTextsLength - 1, u'a') + u"\U0001F600";
    struct Case {
        const char* what;
        std::u16string lesson, a, b;
        size_t lessonKept, aKept, bKept;
    };
    // A and B share one limit: a long A beside one unit of B keeps MaxEntryTextsLength - 1. When
    // both are long, A gets one unit more than B; a limit of 9 would give 5 and 4.
    const Case cases[] = {
        {"long name", huge, u"a", u"b", MaxLessonNameLength, 1, 1},
        {"long A", u"L", huge, u"b", 1, MaxEntryTextsLength - 1, 1},
        {"both long", u"L", huge, huge, 1, MaxEntryTextsLength / 2 + 1, MaxEntryTextsLength / 2},
        {"no split pair", u"L", pairEnd, u"", 1, MaxEntryTextsLength - 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store("long.vkc", CourseBytes(c.lesson, c.a, c.b));
        dialogs.Clear();
        EXPECT_TRUE(course.Open(PathOf("long.vkc").c_str()));
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text, u"Course loading error\nlong.vkc: texts longer than a "
                                         u"course file holds were cut to fit");
        EXPECT_EQ(course.path[0], 0); // untitled: the file is replaced only through the dialog
        ASSERT_EQ(course.LessonCount(), 1);
        EXPECT_EQ(TextLength(course.LessonAt(0)->name), c.lessonKept);
        EXPECT_EQ(TextLength(course.LessonAt(0)->EntryAt(0)->textA), c.aKept);
        EXPECT_EQ(TextLength(course.LessonAt(0)->EntryAt(0)->textB), c.bKept);

        course.modified = 1;
        // The course has no path after the cut, so even Save(false) asks for a name; the scripted
        // answer is the file it came from.
        dialogs.AnswerSave(PathOf("long.vkc"));
        EXPECT_TRUE(course.Save(false));
        Course back;
        back.Reset(false);
        // Loaded shows that the texts now fit and the saved file needs no further cutting.
        EXPECT_EQ(back.Read(PathOf("long.vkc").c_str()), ReadResult::Loaded);
    }
}

} // namespace
