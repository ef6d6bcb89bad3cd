#include "file_fixture.h"

#include "app/show_error.h"
#include "platform/commdlg/scripted_dialogs.h"
#include "resources/string_ids.h"

namespace {

using platform::ScriptedDialogs;

class SaveOpenTest : public FileTest {
protected:
    void SetPath(const std::u16string& path) {
        CopyText(course.path, CoursePathCapacity, path.c_str());
    }

    ScriptedDialogs dialogs;
    DialogPrompts prompts;
    Session session{prompts};
    Course& course = session.course;
};

// The list has zeros inside it, so it is built from the array with its size; from the pointer
// alone it would stop after the first part. The size counts the literal's own closing zero too: 20
// + 1 + 5 + 1 + 1 = 28 units, ending in two zeros.
std::u16string ExpectedFilter() {
    const char16_t list[] = u"Course files (*.vkc)\0*.vkc\0";
    return std::u16string(list, std::size(list));
}

// The rows fix which rule wins. A request for a name shows the dialog even for an unmodified or
// pristine course. Without one, an unmodified course counts as saved, a titled one is written
// without asking even if pristine, and an untitled one asks only when it is not pristine. Pristine
// means no lessons, or a single empty lesson with the default name in upper or lower case.
TEST_F(SaveOpenTest, SaveRules) {
    enum Setup { Pristine, PristineOtherCase, OtherName, WithEntry, TwoLessons, NoLessons };
    struct Case {
        const char* what;
        Setup setup;
        bool titled;
        int32_t modified;
        bool askName;
        bool answer; // the dialog chooses "chosen.vkc" (else it is cancelled)
        bool result;
        bool dialog;
        const char* writtenTo; // null: nothing written
    };
    const Case cases[] = {
        {"unmodified untitled", WithEntry, false, 0, false, true, true, false, nullptr},
        {"unmodified titled", WithEntry, true, 0, false, true, true, false, nullptr},
        {"pristine", Pristine, false, 1, false, true, true, false, nullptr},
        {"pristine in other case", PristineOtherCase, false, 1, false, true, true, false, nullptr},
        {"no lessons is pristine", NoLessons, false, 1, false, true, true, false, nullptr},
        {"other name asks", OtherName, false, 1, false, true, true, true, "chosen.vkc"},
        {"Lesson1 with an entry asks", WithEntry, false, 1, false, true, true, true, "chosen.vkc"},
        {"two empty lessons ask", TwoLessons, false, 1, false, true, true, true, "chosen.vkc"},
        {"cancelled", WithEntry, false, 1, false, false, false, true, nullptr},
        {"titled writes silently", WithEntry, true, 1, false, true, true, false, "titled.vkc"},
        {"titled pristine writes", Pristine, true, 1, false, true, true, false, "titled.vkc"},
        {"save as when unmodified", WithEntry, true, 0, true, true, true, true, "chosen.vkc"},
        {"save as on a pristine course", Pristine, false, 0, true, true, true, true, "chosen.vkc"},
        {"save as cancelled", WithEntry, true, 1, true, false, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset also empties the path left by the row before, so untitled rows need no step for
        // it.
        course.Reset(c.setup != NoLessons);
        switch (c.setup) {
        case PristineOtherCase:
            // The default lesson is swapped for one whose name differs only in case, which still
            // has to count as pristine.
            course.RemoveLesson(0);
            course.AddLesson(u"lESSON1");
            break;
        case OtherName:
            course.RemoveLesson(0);
            course.AddLesson(u"Verbs");
            break;
        case WithEntry:
            course.LessonAt(0)->AddEntry(new Entry(u"a", u"b"));
            break;
        case TwoLessons:
            // Both lessons are empty and have the default name, so only their number makes this
            // course worth saving.
            course.AddLesson(u"Lesson1");
            break;
        default:
            break;
        }
        std::u16string titled = PathOf("titled.vkc");
        if (c.titled)
            SetPath(titled);
        // Set after the lessons and the path, so that Save sees the row's value whatever those
        // steps did to the flag.
        course.modified = c.modified;
        // Rows that show no dialog leave their queued answer unused. Without Clear, the
        // "cancelled" row would be given such an old answer and write a file.
        dialogs.Clear();
        if (c.answer)
            dialogs.AnswerSave(PathOf("chosen.vkc"));
        else
            dialogs.CancelSave();

        EXPECT_EQ(course.Save(c.askName), c.result);

        ASSERT_EQ(dialogs.saveCalls.size(), c.dialog ? 1u : 0u);
        if (c.dialog) {
            // The dialog proposes the current path, or nothing for an untitled course.
            EXPECT_EQ(dialogs.saveCalls[0].proposedName, c.titled ? titled : u"");
        }
        EXPECT_TRUE(dialogs.boxes.empty());
        std::vector<std::string> expectedNames;
        if (c.writtenTo != nullptr) {
            expectedNames.push_back(c.writtenTo);
            EXPECT_EQ(Text(course.path), PathOf(c.writtenTo));
            EXPECT_EQ(course.modified, 0);
        } else {
            EXPECT_EQ(Text(course.path), c.titled ? titled : u"");
            EXPECT_EQ(course.modified, c.modified);
        }
        // The exact list also shows that no temporary file stays behind, and that saving under a
        // new name does not write titled.vkc as well.
        EXPECT_EQ(Names(), expectedNames);
        // The next row expects to find an empty folder.
        for (const std::string& name : expectedNames)
            std::filesystem::remove(folder / name);
    }
}

TEST_F(SaveOpenTest, TheDialogRecordHoldsTheGivenValues) {
    int owner = 0;
    prompts.owner = [&owner] { return reinterpret_cast<platform::WindowHandle>(&owner); };
    SetPath(PathOf("current.vkc"));
    dialogs.CancelSave();
    EXPECT_FALSE(course.Save(true));
    ASSERT_EQ(dialogs.saveCalls.size(), 1u);
    const ScriptedDialogs::SaveCall& call = dialogs.saveCalls[0];
    EXPECT_EQ(call.recordSize, sizeof(platform::SaveFileRecord));
    EXPECT_EQ(call.owner, reinterpret_cast<platform::WindowHandle>(&owner));
    EXPECT_EQ(call.filter, ExpectedFilter());
    EXPECT_EQ(call.proposedName, PathOf("current.vkc"));
    EXPECT_EQ(call.fileNameCapacity, 260u);
    EXPECT_FALSE(call.hasInitialFolder);
    EXPECT_EQ(call.title, u"Save Course As");
    EXPECT_EQ(call.flags, 4u);
    EXPECT_EQ(call.defaultExtension, u"vkc");

    prompts.owner = [] { return platform::WindowHandle{}; }; // the page's window is gone
    EXPECT_FALSE(course.Save(true));
    EXPECT_EQ(dialogs.saveCalls.at(1).owner, nullptr);
}

TEST_F(SaveOpenTest, AFailedWriteShowsOneBoxAndKeepsPathAndModified) {
    course.LessonAt(0)->AddEntry(new Entry(u"a", u"b"));
    const std::u16string titled = PathOf("titled.vkc");
    SetPath(titled);
    course.modified = 1;
    platform::InjectFileFault(platform::FileOperation::Write, 1, ENOSPC);
    EXPECT_FALSE(course.Save(false));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, u"Course save error\ntitled.vkc: No space left on device");
    EXPECT_EQ(dialogs.boxes[0].caption, u"Varnok");
    EXPECT_EQ(dialogs.boxes[0].owner, nullptr);
    EXPECT_EQ(dialogs.boxes[0].style, 0u);
    EXPECT_EQ(Text(course.path), titled);
    EXPECT_EQ(course.modified, 1);
    EXPECT_TRUE(Names().empty());

    // Through the dialog: the chosen name is not taken either.
    course.path[0] = 0;
    dialogs.AnswerSave(PathOf("missing/chosen.vkc"));
    EXPECT_FALSE(course.Save(false));
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[1].text, u"Course save error\nchosen.vkc: No such file or directory");
    EXPECT_EQ(course.path[0], 0);
    EXPECT_EQ(course.modified, 1);

    // What the system or the save itself refuses, with the reason as the system words it.
    Store("protected.vkc", WorkedExample());
    std::filesystem::permissions(folder / "protected.vkc", std::filesystem::perms(0444));
    std::filesystem::create_directory(folder / "folder.vkc");
    const std::pair<const char*, const char16_t*> refusals[] = {
        {"protected.vkc", u"protected.vkc: Permission denied"},
        {"folder.vkc", u"folder.vkc: Is a directory"},
    };
    for (const auto& [file, box] : refusals) {
        dialogs.Clear();
        SetPath(PathOf(file));
        EXPECT_FALSE(course.Save(false));
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text, u"Course save error\n" + std::u16string(box));
    }
}

TEST_F(SaveOpenTest, OpenRules) {
    Store("valid.vkc", WorkedExample());
    Bytes lessonFirst(WorkedExample().begin() + 6, WorkedExample().end());
    Store("lesson-first.vkc", lessonFirst);
    Bytes cut(WorkedExample().begin(), WorkedExample().begin() + 0x24);
    Store("cut.vkc", cut);
    Store("empty.vkc", {});
    Store("two\nlines.vkc", {});
    std::filesystem::create_directory(folder / "folder.vkc");
    struct Case {
        const char* file;
        bool result;
        const char16_t* box; // null: none
        bool titled;
        int32_t lessons;
        int32_t currentLesson;
    };
    const Case cases[] = {
        {"absent.vkc", false, u"absent.vkc: No such file or directory", false, 0, -1},
        {"folder.vkc", false, u"folder.vkc: Is a directory", false, 0, -1},
        {"lesson-first.vkc", true, u"lesson-first.vkc: not a course file", false, 0, -1},
        {"empty.vkc", true, u"empty.vkc: not a course file", false, 0, -1},
        // The name stays on its row: a line feed in it shows as its picture.
        {"two\nlines.vkc", true, u"two\u240Alines.vkc: not a course file", false, 0, -1},
        {"cut.vkc", true, u"cut.vkc: the file is cut off or damaged", false, 1, -1},
        {"valid.vkc", true, nullptr, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ScriptedDialogs local;
        course.Reset(true);
        std::u16string path = PathOf(c.file);
        EXPECT_EQ(course.Open(path.c_str()), c.result);
        ASSERT_EQ(local.boxes.size(), c.box != nullptr ? 1u : 0u);
        if (c.box != nullptr) {
            // The string, then the file's name and the reason below it.
            EXPECT_EQ(local.boxes[0].text, u"Course loading error\n" + std::u16string(c.box));
            EXPECT_EQ(local.boxes[0].caption, u"Varnok");
        }
        EXPECT_TRUE(local.saveCalls.empty());
        EXPECT_EQ(Text(course.path), c.titled ? path : u"");
        EXPECT_EQ(course.modified, 0);
        EXPECT_EQ(course.LessonCount(), c.lessons);
        EXPECT_EQ(course.currentLesson, c.currentLesson);
    }
    // A course just opened needs no save: OK writes nothing.
    Bytes before = Load("valid.vkc");
    ASSERT_TRUE(course.Open(PathOf("valid.vkc").c_str()));
    EXPECT_TRUE(course.Save(false));
    EXPECT_EQ(Load("valid.vkc"), before);
}

TEST_F(SaveOpenTest, OpenSavesTheOldCourseFirst) {
    Store("valid.vkc", WorkedExample());
    // A modified untitled course: the dialog is cancelled, so nothing is read.
    course.LessonAt(0)->AddEntry(new Entry(u"keep", u"me"));
    course.modified = 1;
    dialogs.CancelSave();
    EXPECT_FALSE(course.Open(PathOf("valid.vkc").c_str()));
    EXPECT_EQ(Text(course.LessonAt(0)->EntryAt(0)->textA), u"keep");
    EXPECT_EQ(course.modified, 1);
    EXPECT_EQ(course.path[0], 0);
    // Named in the dialog this time: the old course is written, then the file is read.
    dialogs.AnswerSave(PathOf("old.vkc"));
    EXPECT_TRUE(course.Open(PathOf("valid.vkc").c_str()));
    EXPECT_EQ(Text(course.path), PathOf("valid.vkc"));
    EXPECT_EQ(Text(course.LessonAt(0)->name), u"L");
    EXPECT_TRUE(std::filesystem::exists(folder / "old.vkc"));
    EXPECT_TRUE(dialogs.boxes.empty());

    // The old course cannot be written: one box for the save, and the open is abandoned.
    course.modified = 1;
    platform::InjectFileFault(platform::FileOperation::Create, 1);
    EXPECT_FALSE(course.Open(PathOf("old.vkc").c_str()));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, u"Course save error\nvalid.vkc: Input/output error");
    EXPECT_EQ(Text(course.path), PathOf("valid.vkc"));
    EXPECT_EQ(course.modified, 1);
    EXPECT_EQ(Text(course.LessonAt(0)->name), u"L");
}

TEST_F(SaveOpenTest, NewSavesFirstAndKeepsTheOldCourseWhenCancelled) {
    course.LessonAt(0)->AddEntry(new Entry(u"keep", u"me"));
    course.modified = 1;
    dialogs.CancelSave();
    EXPECT_FALSE(session.New());
    EXPECT_EQ(course.LessonAt(0)->EntryCount(), 1);
    EXPECT_EQ(course.modified, 1);

    // Titled and unmodified: nothing is written, the new course is untitled.
    SetPath(PathOf("titled.vkc"));
    course.modified = 0;
    EXPECT_TRUE(session.New());
    EXPECT_TRUE(Names().empty());
    ASSERT_EQ(course.LessonCount(), 1);
    EXPECT_EQ(Text(course.LessonAt(0)->name), u"Lesson1");
    EXPECT_EQ(course.LessonAt(0)->EntryCount(), 0);
    EXPECT_EQ(course.path[0], 0);
    EXPECT_EQ(dialogs.saveCalls.size(), 1u);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(SaveOpenTest, AnOpenedPathTooLongForTheCourseStaysUntitled) {
    // The length is split between a folder and a file because many file systems limit one name to
    // 255 bytes. Together they make 200 + 1 + 100 + 4 = 305 units, before the test folder's own
    // path is added.
    std::string deep(200, 'd');
    std::filesystem::create_directories(folder / deep);
    std::string name = deep + "/" + std::string(100, 'n') + ".vkc";
    Store(name, WorkedExample());
    // Reading uses the path passed in, so the course loads in full; only remembering the path is
    // given up, and no box is shown for that.
    ASSERT_TRUE(course.Open(PathOf(name).c_str()));
    EXPECT_EQ(course.LessonCount(), 1);
    EXPECT_EQ(course.path[0], 0); // never a cut path that names another file
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(SaveOpenTest, ShowErrorUsesTheStringTable) {
    ShowError(StringId::CourseLoadingError);
    ShowError(12345); // no such string: an empty text, still one box
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[0].text, u"Course loading error");
    EXPECT_EQ(dialogs.boxes[1].text, u"");
    EXPECT_EQ(dialogs.boxes[1].caption, u"Varnok");
}

} // namespace
