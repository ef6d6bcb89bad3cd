/*
 * Drives the lesson editing dialog through its commands, list rows and keys, then compares the
 * rows drawn on the screen, the state of the controls and the course underneath. Run first lets
 * the test queue its steps and keys, adds a closing OK, and then enters the modal loop that works
 * through them in order. Checks inside a step therefore see the open dialog, while checks after
 * Run see what stayed in the course. A step that opens a second modal dialog has to queue the step
 * for that dialog first, because the opening command returns only once it has closed.
 */
#include "editing_fixture.h"

#include "editing/edit_entry_dialog.h"
#include "editing/edit_lessons_dialog.h"
#include "platform/commdlg/scripted_dialogs.h"
#include "platform/controls/list_view_calls.h"
#include "platform/controls/list_view_messages.h"
#include "platform/core/focus.h"
#include "platform/core/virtual_keys.h"
#include "platform/deviceshell/status_line.h"
#include "platform/render/geometry.h"

#include <array>

namespace test {
namespace {

using E = EditLessonsDialog;
using Lines = std::vector<std::string>;

// Enabled state of lesson Delete, Rename, Add..., entry Delete, Edit....
using Buttons = std::array<bool, 5>;
// Enabled() pairs these with Buttons by index, so the order here and in every expected Buttons
// value must change together. New is left out and is checked by its own id where it matters.
constexpr int ButtonIds[] = {E::DeleteLessonId, E::RenameLessonId, E::AddEntriesId,
                             E::DeleteEntryId, E::EditEntryId};

class EditLessonsTest : public EditingTest {
protected:
    // The final 1 makes Colours the current lesson, so a test that does not refill the course or
    // move currentLesson opens on a lesson with a single entry. The number in each entry is its
    // score, which the list shows in column R.
    EditLessonsTest() {
        Fill({{u"Animals", {{u"Dog", u"Der Hund", 0}, {u"Cat", u"Die Katze", 100}}},
              {u"Colours", {{u"Red", u"Rot", 50}}},
              {u"Numbers", {{u"One", u"Eins", 0}}}},
             1);
    }
    // Runs the dialog: the script queues what happens while it is open (steps and keys);
    // a last step ends it with OK.
    LResult Run(const std::function<void()>& script) {
        // Set on every Run, so that after a Fill the dialog works on whatever course points to
        // now.
        dialog.course = course.get();
        dialog.addEntries = &addEntries;
        // This runs before the dialog exists and may only queue work. Anything that needs a window
        // handle belongs inside a Step. It also runs ahead of the Step below, which keeps the
        // closing OK last in the queue.
        script();
        // The window is tested first because a queued key or step may already have ended the
        // dialog. Command 1 is OK.
        Step([this] {
            if (IsWindow(dialog.GetHandle()))
                Command(dialog.GetHandle(), 1);
        });
        // Blocks until the dialog ends. The queued steps capture the test's locals by reference
        // and run inside this call, while those locals still exist.
        return dialog.DoModal(E::TemplateId, mainWindow.GetHandle());
    }

    WindowHandle Dlg() const { return dialog.GetHandle(); }
    WindowHandle List(int id) const { return DialogItem(Dlg(), id); }
    int32_t Selected(int id) const { return ListSelectedRow(List(id)); }
    // Both bits are in the mask, so selecting a row also moves the focus to it and clearing takes
    // both away. Row -1 with false is how the tests clear a list's whole selection.
    void SetSelected(int id, int32_t row, bool selected) {
        ListSetRowState(List(id), row, selected ? RowState::Selected | RowState::Focused : 0,
                        RowState::Selected | RowState::Focused);
    }
    Buttons Enabled() const {
        Buttons enabled{};
        for (size_t i = 0; i < enabled.size(); ++i)
            enabled[i] = IsWindowEnabled(DialogItem(Dlg(), ButtonIds[i]));
        return enabled;
    }
    // Null when no label edit is running, which the tests use to tell whether an edit has started
    // or ended.
    WindowHandle Editor() const { return ListLabelEditor(List(E::LessonListId)); }

    // The rows that a list shows on the screen (the header row included), each as its column
    // texts joined by " / ": columns are told apart by runs of two or more blanks, and the
    // border counts as blank.
    Lines Shown(int id) {
        // Brings the screen up to date first, so that the cells read below show what the step has
        // just changed.
        system.UpdateScreen();
        Rect pixels;
        WindowRect(List(id), &pixels);
        const Rect cells = PixelsToCells(pixels);
        Lines lines;
        for (int y = cells.top; y < cells.bottom; ++y) {
            std::string line;
            int blanks = 0;
            for (int x = cells.left; x < cells.right; ++x) {
                const char32_t c = system.Screen().At(x, y).ch;
                // Everything beyond ASCII counts as blank, which drops the border but would also
                // split a name at an umlaut. Texts checked through Shown therefore have to be
                // plain ASCII.
                if (c == U' ' || c > 0x7F) {
                    ++blanks;
                    continue;
                }
                // A gap is written only when another character follows, so trailing blanks vanish,
                // and the empty-line test drops leading ones. One blank stays a blank, as in "Der
                // Hund", while "Dog" followed by three blanks and "Der Hund" becomes "Dog / Der
                // Hund".
                if (!line.empty() && blanks > 0)
                    line += blanks > 1 ? " / " : " ";
                blanks = 0;
                line += static_cast<char>(c);
            }
            // Blank rows are skipped, so the result can have fewer lines than the list has rows: a
            // lesson without a name leaves no line at all.
            if (!line.empty())
                lines.push_back(line);
        }
        return lines;
    }

    // One object serves all the Runs of a test, so in the case loops the dialog is opened again
    // after earlier use.
    EditLessonsDialog dialog;
    AddEntriesDialog addEntries;
    // Answers message boxes from a queue filled beforehand and records each box with its style and
    // text.
    ScriptedDialogs dialogs;
};

// The first line is the column header, which is drawn even when a lesson has no entries.
const Lines AnimalRows = {"A / B / R", "Dog / Der Hund / 0", "Cat / Die Katze / 100"};
const Lines ColourRows = {"A / B / R", "Red / Rot / 50"};
const Lines NumberRows = {"A / B / R", "One / Eins / 0"};
const Lines NoEntryRows = {"A / B / R"};

TEST_F(EditLessonsTest, OpensOnTheCurrentLessonWithItsEntries) {
    Run([&] {
        Step([&] {
            EXPECT_EQ(Shown(E::LessonListId), (Lines{"Animals", "Colours", "Numbers"}));
            EXPECT_EQ(Selected(E::LessonListId), 1);
            EXPECT_EQ(Shown(E::EntryListId), ColourRows);
            EXPECT_EQ(Selected(E::EntryListId), -1);
            // Colours is not the first lesson, so lesson Delete is on. No entry is selected yet,
            // so the two entry buttons are off.
            EXPECT_EQ(Enabled(), (Buttons{true, true, true, false, false}));
            EXPECT_FALSE(InputPanelUp());
        });
    });
    EXPECT_EQ(course->currentLesson, 1);
}

TEST_F(EditLessonsTest, OpeningSelectsAnExistingLesson) {
    struct Case {
        const char* name;
        int32_t current;
        int32_t selected;
        int32_t currentAfter;
        Lines entries;
    };
    // With three lessons the valid indexes are 0 to 2. Both -1 and 7 fall back to 0, and
    // currentAfter shows that the corrected index is written to the course and not just used for
    // the display.
    const Case cases[] = {
        {"current lesson", 2, 2, 2, NumberRows},
        {"first lesson", 0, 0, 0, AnimalRows},
        {"no current lesson opens on the first", -1, 0, 0, AnimalRows},
        {"current past the end opens on the first", 7, 0, 0, AnimalRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        course->currentLesson = c.current;
        Run([&] {
            Step([&] {
                EXPECT_EQ(Selected(E::LessonListId), c.selected);
                EXPECT_EQ(Shown(E::EntryListId), c.entries);
            });
        });
        EXPECT_EQ(course->currentLesson, c.currentAfter);
    }
}

TEST_F(EditLessonsTest, CourseWithoutLessonsOpensEmptyWithOnlyNew) {
    Fill({}, -1);
    Run([&] {
        Step([&] {
            EXPECT_EQ(Shown(E::LessonListId), Lines{});
            EXPECT_EQ(Shown(E::EntryListId), NoEntryRows);
            EXPECT_EQ(Enabled(), (Buttons{false, false, false, false, false}));
            EXPECT_TRUE(IsWindowEnabled(DialogItem(Dlg(), E::NewLessonId)));
        });
    });
    // The fallback to the first lesson must not apply here: index 0 would name a lesson that does
    // not exist.
    EXPECT_EQ(course->currentLesson, -1);
}

TEST_F(EditLessonsTest, ButtonsFollowTheSelectedRows) {
    struct Case {
        const char* name;
        int32_t lessonRow; // -1: selection cleared
        int32_t entryRow;
        Buttons enabled;
    };
    // Lesson Delete needs a lesson row other than the first, Rename and Add... need any lesson
    // row, and the two entry buttons depend on the entry row alone. The course is not refilled
    // between cases, so the lesson selected in one is current when the next opens: the last two
    // open on Animals.
    const Case cases[] = {
        {"first lesson", 0, -1, {false, true, true, false, false}},
        {"later lesson", 2, -1, {true, true, true, false, false}},
        {"lesson and entry", 0, 1, {false, true, true, true, true}},
        {"no lesson row", -1, -1, {false, false, false, false, false}},
        {"entry of the current lesson without a lesson row",
         -1,
         0,
         {false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&] {
            Step([&] {
                // The lesson row comes first because selecting a lesson fills the entry list with
                // that lesson's entries, and entryRow is meant as a row of the new list.
                if (c.lessonRow >= 0)
                    SetSelected(E::LessonListId, c.lessonRow, true);
                else
                    SetSelected(E::LessonListId, -1, false);
                if (c.entryRow >= 0)
                    SetSelected(E::EntryListId, c.entryRow, true);
                EXPECT_EQ(Enabled(), c.enabled);
            });
        });
    }
}

TEST_F(EditLessonsTest, SelectingALessonMakesItCurrentAndClearingKeepsIt) {
    Run([&] {
        Step([&] {
            SetSelected(E::LessonListId, 0, true);
            EXPECT_EQ(course->currentLesson, 0);
            EXPECT_EQ(Shown(E::EntryListId), AnimalRows);
            // Losing the row is not the same as choosing no lesson: currentLesson stays at 0
            // instead of going to -1, and the entries stay listed.
            SetSelected(E::LessonListId, -1, false);
            EXPECT_EQ(course->currentLesson, 0);
            EXPECT_EQ(Shown(E::EntryListId), AnimalRows);
        });
    });
}

TEST_F(EditLessonsTest, DeletingALessonSelectsTheOneThatTakesItsPlace) {
    struct Case {
        const char* name;
        int32_t row;
        std::vector<std::u16string> names;
        int32_t current;
        Lines entries;
    };
    // Deleting row 1 of three moves Numbers from 2 to 1, so the index stays and names the next
    // lesson. Deleting row 2 leaves no row 2, so the index drops to 1.
    const Case cases[] = {
        {"a middle row", 1, {u"Animals", u"Numbers"}, 1, NumberRows},
        {"the last row selects the new last", 2, {u"Animals", u"Colours"}, 1, ColourRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill({{u"Animals", {{u"Dog", u"Der Hund", 0}, {u"Cat", u"Die Katze", 100}}},
              {u"Colours", {{u"Red", u"Rot", 50}}},
              {u"Numbers", {{u"One", u"Eins", 0}}}},
             c.row);
        // Taken after Fill, so it includes this case's strings. Both deleted lessons hold one
        // entry, which makes three blocks: the name, side A and side B. The count is compared
        // after Run, since the lesson can still be brought back while the dialog is open.
        const size_t blocks = StringHeap::BlockCount();
        // The lesson holds an entry, so the delete command asks first. The Yes must be waiting
        // before the command runs.
        dialogs.AnswerQuestion(true);
        Run([&] {
            Step([&] {
                Command(Dlg(), E::DeleteLessonId);
                EXPECT_EQ(Selected(E::LessonListId), c.current);
                EXPECT_EQ(Shown(E::LessonListId).size(), c.names.size());
                EXPECT_EQ(Shown(E::EntryListId), c.entries);
            });
        });
        EXPECT_EQ(LessonNames(), c.names);
        EXPECT_EQ(course->currentLesson, c.current);
        EXPECT_EQ(StringHeap::BlockCount(), blocks - 3) << "name and both sides released";
    }
}

// The button is disabled for the first lesson; a command that comes all the same leaves no
// current lesson behind that does not exist.
TEST_F(EditLessonsTest, DeletingTheOnlyLessonLeavesNoCurrentLesson) {
    Fill({{u"Only", {{u"a", u"b"}}}}, 0);
    dialogs.AnswerQuestion(true);
    Run([&] {
        Step([&] {
            Command(Dlg(), E::DeleteLessonId);
            EXPECT_EQ(Shown(E::LessonListId), Lines{});
            EXPECT_EQ(Shown(E::EntryListId), NoEntryRows);
            EXPECT_EQ(Enabled(), (Buttons{false, false, false, false, false}));
        });
    });
    EXPECT_EQ(course->LessonCount(), 0);
    EXPECT_EQ(course->currentLesson, -1);
}

TEST_F(EditLessonsTest, NewLessonStartsItsLabelEdit) {
    struct Case {
        const char* name;
        std::vector<LessonText> lessons;
        int32_t current;
        int32_t newRow;
    };
    // newRow is the number of lessons before the command, which is the index a lesson added at the
    // end gets.
    const Case cases[] = {
        {"course without lessons", {}, -1, 0},
        {"after the others", {{u"First", {}}, {u"Second", {}}}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(c.lessons, c.current);
        Run([&] {
            Step([&] {
                Command(Dlg(), E::NewLessonId);
                EXPECT_EQ(course->LessonCount(), c.newRow + 1);
                EXPECT_EQ(Text(course->LessonAt(c.newRow)->name), u"New Lesson");
                EXPECT_NE(Editor(), nullptr);
                EXPECT_EQ(GetFocus(), Editor());
                EXPECT_EQ(course->currentLesson, c.current) << "not current until selected";
                // A lone new lesson is also the first one, and the first lesson cannot be deleted
                // with the button.
                if (c.newRow == 0) {
                    EXPECT_FALSE(IsWindowEnabled(DialogItem(Dlg(), E::DeleteLessonId)));
                }
                SetWindowText(Editor(), u"Verbs");
            });
            // Queued between the two steps, so Enter arrives after the text is set and before the
            // check that the editor has gone. The name is read from the course after Run.
            frontend.QueueKey(Key::Enter);
            Step([&] { EXPECT_EQ(Editor(), nullptr); });
        });
        EXPECT_EQ(Text(course->LessonAt(c.newRow)->name), u"Verbs");
    }
}

TEST_F(EditLessonsTest, RenameStoresTheEditorsText) {
    struct Case {
        const char* name;
        std::u16string typed;
        Key end;
        const char16_t* stored; // nullptr: none
        Lines shownRow;
    };
    const std::u16string longName(250, u'x');
    // The case below keeps only a pointer into this string, so it has to live as long as the
    // table.
    const std::u16string cutName(199, u'x');
    // Typing 250 characters stores 199, an empty text stores a null name instead of an empty
    // string, and Escape stores what was typed just as Enter does. An empty shownRow means that
    // the row draws nothing when stored is null; for the long name it means that the screen is not
    // checked.
    const Case cases[] = {
        {"new name", u"Pets", Key::Enter, u"Pets", {"Pets"}},
        {"empty name leaves none", u"", Key::Enter, nullptr, {}},
        {"long name cut to 199", longName, Key::Enter, cutName.c_str(), {}},
        {"cancelled edit still stores the text", u"Typed", Key::Escape, u"Typed", {"Typed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill({{u"Animals", {}}, {u"Colours", {}}}, 0);
        Run([&] {
            Step([&] {
                Command(Dlg(), E::RenameLessonId);
                ASSERT_NE(Editor(), nullptr);
                SetWindowText(Editor(), c.typed.c_str());
            });
            frontend.QueueKey(c.end);
            Step([&] {
                if (!c.shownRow.empty()) {
                    EXPECT_EQ(Shown(E::LessonListId), (Lines{c.shownRow[0], "Colours"}));
                } else if (c.stored == nullptr) {
                    // The unnamed lesson still has its row, but Shown skips blank lines, so only
                    // Colours is left.
                    EXPECT_EQ(Shown(E::LessonListId), (Lines{"Colours"}));
                }
            });
        });
        if (c.stored == nullptr)
            EXPECT_EQ(course->LessonAt(0)->name, nullptr);
        else
            EXPECT_EQ(Text(course->LessonAt(0)->name), c.stored);
    }
}

// Escape does not discard typed text, as the table above shows. This is the other half: with
// nothing typed, the old name has to survive the ended edit and not be stored as empty.
TEST_F(EditLessonsTest, CancelledRenameWithoutTypingKeepsTheName) {
    Run([&] {
        Step([&] { Command(Dlg(), E::RenameLessonId); });
        frontend.QueueKey(Key::Escape);
    });
    EXPECT_EQ(Text(course->LessonAt(1)->name), u"Colours");
}

TEST_F(EditLessonsTest, AddListsTheNewEntriesAtTheEnd) {
    Run([&] {
        Step([&] {
            // The Add Entries dialog's own loop runs this step.
            Step([&] {
                EXPECT_EQ(addEntries.course, course.get());
                EXPECT_TRUE(InputPanelUp());
                // The bar separates side A from side B. No score is given, and the new entry is
                // listed with 0.
                SetItemText(addEntries.GetHandle(), AddEntriesDialog::TextBoxId, u"Blue|Blau");
                Command(addEntries.GetHandle(), 1);
            });
            // Returns only when the Add Entries dialog has closed, so the checks after it see the
            // refilled list and the input panel gone again.
            Command(Dlg(), E::AddEntriesId);
            EXPECT_EQ(Shown(E::EntryListId),
                      (Lines{"A / B / R", "Red / Rot / 50", "Blue / Blau / 0"}));
            EXPECT_FALSE(InputPanelUp());
        });
    });
    EXPECT_EQ(Sides(1), (std::vector<std::pair<std::u16string, std::u16string>>{
                            {u"Red", u"Rot"}, {u"Blue", u"Blau"}}));
}

TEST_F(EditLessonsTest, EditRebuildsTheListAfterOkAndCancel) {
    struct Case {
        const char* name;
        int endId;
        Lines rows;
    };
    // Command 1 is OK and 2 is Cancel. Cancel must drop the typed Kitten, yet the list and its
    // selection have to come out the same way as after OK.
    const Case cases[] = {
        {"ok", 1, {"A / B / R", "Dog / Der Hund / 0", "Kitten / Die Katze / 100"}},
        {"cancel", 2, AnimalRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill({{u"Animals", {{u"Dog", u"Der Hund", 0}, {u"Cat", u"Die Katze", 100}}}}, 0);
        Run([&] {
            Step([&] {
                SetSelected(E::EntryListId, 1, true);
                // The Edit Entry dialog's own loop runs this step.
                Step([&] {
                    // The test has no object for this dialog, so it is reached as the active
                    // window while its loop runs.
                    WindowHandle edit = ActiveWindow();
                    EXPECT_EQ(ItemText(edit, EditEntryDialog::TextABoxId), u"Cat");
                    SetItemText(edit, EditEntryDialog::TextABoxId, u"Kitten");
                    Command(edit, c.endId);
                });
                Command(Dlg(), E::EditEntryId);
                EXPECT_EQ(Shown(E::EntryListId), c.rows);
                // The edited row stays selected.
                EXPECT_EQ(Selected(E::EntryListId), 1);
                EXPECT_TRUE(IsWindowEnabled(DialogItem(Dlg(), E::EditEntryId)));
                EXPECT_TRUE(IsWindowEnabled(DialogItem(Dlg(), E::DeleteEntryId)));
            });
        });
    }
}

TEST_F(EditLessonsTest, EntryDeleteRemovesTheSelectedEntry) {
    // Moves away from Colours before the dialog opens, because the test needs a lesson with an
    // entry left over after the delete.
    course->currentLesson = 0;
    // An entry holds two strings, one for each side, so the count must fall by 2. No answer is
    // queued either: unlike a lesson with entries, an entry is deleted without a Yes.
    const size_t blocks = StringHeap::BlockCount();
    Run([&] {
        Step([&] {
            SetSelected(E::EntryListId, 0, true);
            Command(Dlg(), E::DeleteEntryId);
            EXPECT_EQ(Shown(E::EntryListId), (Lines{"A / B / R", "Cat / Die Katze / 100"}));
        });
    });
    EXPECT_EQ(Sides(0),
              (std::vector<std::pair<std::u16string, std::u16string>>{{u"Cat", u"Die Katze"}}));
    EXPECT_EQ(StringHeap::BlockCount(), blocks - 2);
}

// In a long list a delete or an edit keeps the view where it was and selects the same row, or
// the new last row after the last one went.
TEST_F(EditLessonsTest, ALongListKeepsItsPlaceAfterADeleteOrAnEdit) {
    constexpr int Count = 2000;
    Fill({{u"Many", {}}}, 0);
    for (int i = 0; i < Count; ++i) {
        const std::string number = std::to_string(i);
        const std::u16string a = u"a" + std::u16string(number.begin(), number.end());
        // Added straight to the lesson before the dialog opens, giving a0 to a1999, so that each
        // row's text tells which entry it is.
        course->LessonAt(0)->AddEntry(new Entry(a.c_str(), u"b"));
    }
    const auto top = [this] {
        return SendMessage(List(E::EntryListId), ListViewMsg::GetTopRow, 0, 0);
    };
    Run([&] {
        Step([&] {
            // The last row: deleted, the new last row is selected and the view stays at the end.
            SetSelected(E::EntryListId, Count - 1, true);
            const auto before = top();
            // Makes sure that selecting row 1999 really scrolled the list, with the top row at
            // 1981 or later. Otherwise the checks on the view below would prove nothing.
            ASSERT_GT(before, Count - 20);
            Command(Dlg(), E::DeleteEntryId);
            EXPECT_EQ(Selected(E::EntryListId), Count - 2);
            EXPECT_EQ(top(), before - 1); // the last full view of one row fewer
            EXPECT_EQ(Shown(E::EntryListId).back(), "a1998 / b / 0");
            // A row in the middle: the rows below move up and the next one is selected.
            SetSelected(E::EntryListId, 1000, true);
            // Puts row 1000 a few rows below the top, so it is already in view and nothing needs
            // to scroll to show it.
            SendMessage(List(E::EntryListId), ListViewMsg::SetTopRow, 995, 0);
            Command(Dlg(), E::DeleteEntryId);
            EXPECT_EQ(top(), 995);
            // The index is the same but the entry is not: a1000 has gone and a1001 now stands in
            // row 1000.
            EXPECT_EQ(Selected(E::EntryListId), 1000);
            // An edit keeps the view and the selection too.
            Step([&] { Command(ActiveWindow(), 1); });
            Command(Dlg(), E::EditEntryId);
            EXPECT_EQ(top(), 995);
            EXPECT_EQ(Selected(E::EntryListId), 1000);
            EXPECT_EQ(GetFocus(), List(E::EntryListId));
        });
    });
    // Two deletes took one entry each, and the edit between OK and the rebuild changed no count.
    EXPECT_EQ(course->LessonAt(0)->EntryCount(), Count - 2);
}

// With the lesson row cleared the entry list still shows the current lesson: Edit... works on
// it, entry Delete does nothing, and the rebuild after Edit... leaves the list empty.
TEST_F(EditLessonsTest, WithoutALessonRowEditWorksAndEntryDeleteDoesNothing) {
    Run([&] {
        Step([&] {
            SetSelected(E::LessonListId, -1, false);
            SetSelected(E::EntryListId, 0, true);
            Command(Dlg(), E::DeleteEntryId);
            EXPECT_EQ(Shown(E::EntryListId), ColourRows);
            // Selected anew, so that Edit... has a row to work on whatever the delete command did
            // to the selection.
            SetSelected(E::EntryListId, 0, true);
            Step([&] {
                WindowHandle edit = ActiveWindow();
                SetItemText(edit, EditEntryDialog::TextBBoxId, u"Rouge");
                Command(edit, 1);
            });
            Command(Dlg(), E::EditEntryId);
            // The rebuild finds no lesson row and leaves the list empty.
            EXPECT_EQ(Shown(E::EntryListId), NoEntryRows);
        });
    });
    // The empty list is only a matter of display: the entry is still in the lesson, and the edit
    // reached it.
    EXPECT_EQ(Sides(1),
              (std::vector<std::pair<std::u16string, std::u16string>>{{u"Red", u"Rouge"}}));
}

// A lesson that holds entries goes only after a Yes (No is the default answer); an empty one
// goes at once. Either way Ctrl+Z brings it back.
TEST_F(EditLessonsTest, DeletingALessonWithEntriesAsksFirst) {
    struct Case {
        const char* name;
        std::u16string lesson;
        int32_t row;
        std::vector<bool> answers; // the script's answers
        size_t boxes;              // questions asked
        std::vector<std::u16string> names;
    };
    // An unanswered question counts as No, so the second case expects the same names as the first.
    // The empty lesson must go with no box at all, hence zero boxes and no answers.
    const Case cases[] = {
        {"No keeps it", u"Colours", 1, {false}, 1, {u"Animals", u"Colours", u"Empty"}},
        {"no answer keeps it", u"Colours", 1, {}, 1, {u"Animals", u"Colours", u"Empty"}},
        {"Yes deletes it", u"Colours", 1, {true}, 1, {u"Animals", u"Empty"}},
        {"an empty lesson is not asked about", u"Empty", 2, {}, 0, {u"Animals", u"Colours"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill({{u"Animals", {{u"Dog", u"Der Hund", 0}}},
              {u"Colours", {{u"Red", u"Rot", 50}}},
              {u"Empty", {}}},
             c.row);
        // The cases share one ScriptedDialogs, so boxes recorded earlier would otherwise add to
        // this case's count.
        dialogs.Clear();
        for (bool yes : c.answers)
            dialogs.AnswerQuestion(yes);
        Run([&] { Step([&] { Command(Dlg(), E::DeleteLessonId); }); });
        EXPECT_EQ(LessonNames(), c.names);
        // An ASSERT, because the lines below read boxes[0].
        ASSERT_EQ(dialogs.boxes.size(), c.boxes);
        if (c.boxes == 1) {
            EXPECT_EQ(dialogs.boxes[0].style, BoxYesNo);
            EXPECT_NE(dialogs.boxes[0].text.find(u"\"" + c.lesson + u"\""), std::u16string::npos);
        }
    }
}

// Ctrl+Z in either list puts the last deleted lesson or entry back where it was, and the
// bottom row says what went and how it comes back.
TEST_F(EditLessonsTest, CtrlZBringsBackTheLastDeletionInItsPlace) {
    struct Case {
        const char* name;
        int32_t lesson;
        int deleteId;
        std::u16string said;
    };
    const Case cases[] = {
        {"a lesson", 1, E::DeleteLessonId, u"Deleted lesson \"Colours\"; Ctrl+Z brings it back"},
        {"an entry", 0, E::DeleteEntryId, u"Deleted entry \"Dog\"; Ctrl+Z brings it back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill({{u"Animals", {{u"Dog", u"Der Hund", 0}, {u"Cat", u"Die Katze", 100}}},
              {u"Colours", {{u"Red", u"Rot", 50}}},
              {u"Numbers", {{u"One", u"Eins", 0}}}},
             c.lesson);
        // The entry case asks nothing and so leaves its Yes unused. Clearing keeps answers and
        // boxes from passing between cases.
        dialogs.Clear();
        dialogs.AnswerQuestion(true);
        Run([&] {
            Step([&] {
                // Only the entry case needs this row. In the lesson case the command acts on the
                // lesson row selected at opening.
                SetSelected(E::EntryListId, 0, true);
                Command(Dlg(), c.deleteId);
                EXPECT_EQ(BriefMessage(), c.said);
                frontend.QueueChar(U'z', ModCtrl);
                // A step of its own, queued behind the key: the check can run only after the loop
                // has handled Ctrl+Z, which is not before the outer step returns.
                Step([&] {
                    EXPECT_EQ(Selected(E::LessonListId), c.lesson);
                    EXPECT_EQ(Shown(E::EntryListId), c.lesson == 0 ? AnimalRows : ColourRows);
                });
            });
        });
        EXPECT_EQ(LessonNames(), (std::vector<std::u16string>{u"Animals", u"Colours", u"Numbers"}));
        EXPECT_EQ(course->currentLesson, c.lesson);
        EXPECT_EQ(Sides(0), (std::vector<std::pair<std::u16string, std::u16string>>{
                                {u"Dog", u"Der Hund"}, {u"Cat", u"Die Katze"}}));
        // Cat at index 1 with its 100 shows that Dog came back in front of it, not at the end, and
        // that the scores did not shift between entries.
        EXPECT_EQ(course->LessonAt(0)->EntryAt(1)->score, 100);
    }
}

} // namespace
} // namespace test
