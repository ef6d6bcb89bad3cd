/*
 * Tests the list view through direct messages and through queued keys and taps, checking return
 * values, drawn cells and the notifications the parent receives. The fixture's constructor creates
 * the dialog with two empty lists, which each test fills itself. State changes made by message
 * notify at once and need no Pump, while queued input needs Pump, and drawing after a plain
 * message needs UpdateScreen before cells are read. Tests clear the recorder after their setup so
 * that only the step in question is compared.
 */
#include "fixture.h"

#include "platform/controls/cell_place.h"
#include "platform/controls/list_view_calls.h"

using namespace platform;

namespace {

constexpr uint32_t ListItem = Style::Visible | Style::TabStop | Style::Border |
                              ListViewStyle::Report | ListViewStyle::SingleSelection |
                              ListViewStyle::ShowSelectionAlways;

// A lesson-like list with label editing and no header, an entry-like list with a header, and
// a button to take the focus.
const DialogItemTemplate Items[] = {
    {ControlClass::ListView, 1018, nullptr, 4, 5, 111, 40,
     ListItem | ListViewStyle::EditLabels | ListViewStyle::NoColumnHeader},
    {ControlClass::Button, 1019, u"New", 120, 5, 36, 12, Style::Visible | Style::TabStop},
    {ControlClass::ListView, 1002, nullptr, 4, 49, 152, 92, ListItem},
};

// Serves both as the state to set and as the mask of bits to change, so both bits go together.
constexpr uint32_t SelectedFocused = RowState::Selected | RowState::Focused;
constexpr int32_t Changed = ListViewNotify::RowChanged;

// Holds the handles of both lists. They belong to the dialog and are dead once it is destroyed.
class ListViewTest : public test::ControlsTest {
protected:
    ListViewTest() {
        Dialog(Items);
        lessons = Item(1018);
        entries = Item(1002);
    }

    // Appends rows named by letter, so FillLessons(3) gives Lesson A, Lesson B and Lesson C. The
    // column has no title because this list shows no header.
    void FillLessons(int count) {
        ListInsertColumn(lessons, 0, ListColumnAlign::Left, 146, nullptr);
        for (int i = 0; i < count; ++i) {
            const std::u16string name = u"Lesson " + std::u16string(1, char16_t(u'A' + i));
            ListInsertRow(lessons, i, name.c_str());
        }
    }

    WindowHandle lessons = nullptr;
    WindowHandle entries = nullptr;
};

// Follows one list through its edits. Dog and Cat go in, Ant is put before them, and index 99 is
// clamped to the end, giving Ant, Dog, Cat, Yak; row 1 is therefore Dog when its other columns are
// set. Negative indexes are refused, not clamped.
TEST_F(ListViewTest, RowsAndColumnsThroughMessages) {
    EXPECT_EQ(ListInsertColumn(entries, 0, ListColumnAlign::Left, 87, u"A"), 0);
    EXPECT_EQ(ListInsertColumn(entries, 1, ListColumnAlign::Left, 87, u"B"), 1);
    EXPECT_EQ(ListInsertColumn(entries, 2, ListColumnAlign::Right, 31, u"R"), 2);
    EXPECT_EQ(ListInsertRow(entries, 0, u"Dog"), 0);
    EXPECT_EQ(ListInsertRow(entries, 1, u"Cat"), 1);
    EXPECT_EQ(ListInsertRow(entries, 0, u"Ant"), 0) << "inserted before";
    EXPECT_EQ(ListInsertRow(entries, 99, u"Yak"), 3) << "past the end appends";
    EXPECT_EQ(ListInsertRow(entries, -1, u"bad"), -1);
    EXPECT_TRUE(ListSetRowText(entries, 1, 1, u"Der Hund"));
    EXPECT_TRUE(ListSetRowText(entries, 1, 2, u"100"));
    // Three columns make 2 the last valid index, and setting text does not add a column.
    EXPECT_FALSE(ListSetRowText(entries, 1, 3, u"no such column"));
    EXPECT_FALSE(ListSetRowText(entries, 7, 1, u"no such row"));

    EXPECT_EQ(
        SendMessage(entries, ListViewMsg::SetExtendedStyle, 0, ListViewExStyle::FullRowSelect), 0);
    // Each call returns the value that was in force before it, so the second reports what the
    // first one set.
    EXPECT_EQ(SendMessage(entries, ListViewMsg::SetExtendedStyle, 0, 0),
              static_cast<LResult>(ListViewExStyle::FullRowSelect));
    // The mark starts as -1, meaning none, and like the extended style it returns its previous
    // value.
    EXPECT_EQ(SendMessage(entries, ListViewMsg::SetSelectionMark, 0, 2), -1);
    EXPECT_EQ(SendMessage(entries, ListViewMsg::SetSelectionMark, 0, 0), 2);

    system.UpdateScreen();
    // Columns of 87, 87 and 31 pixels take 29, 29 and 10 cells, each with a blank at its end.
    const Point origin = CellOf(entries, 1, 0);
    // Cell offsets serve as string offsets here only because the texts are ASCII, one byte to a
    // cell.
    const std::string header = Cells(origin, 74);
    EXPECT_EQ(header.substr(0, 30), "A" + std::string(28, ' ') + "B");
    // The third column starts at 29 + 29 = 58. Its 10 cells end in a blank, so the right-aligned R
    // stands in the ninth.
    EXPECT_EQ(header.substr(58, 10), "        R ");
    // The header takes the first line and Ant the second, which puts row 1 two lines down.
    const std::string row1 = Cells(Point{origin.x, origin.y + 2}, 74);
    EXPECT_EQ(row1.substr(0, 3), "Dog");
    EXPECT_EQ(row1.substr(29, 8), "Der Hund");
    EXPECT_EQ(row1.substr(58, 10), "      100 ") << "right-aligned";

    EXPECT_TRUE(SendMessage(entries, ListViewMsg::DeleteRow, 0, 0));
    EXPECT_FALSE(SendMessage(entries, ListViewMsg::DeleteRow, 9, 0));
    system.UpdateScreen();
    // With Ant gone, Dog moves up to row 0, directly below the header.
    EXPECT_EQ(Cells(Point{origin.x, origin.y + 1}, 3), "Dog");
    EXPECT_TRUE(SendMessage(entries, ListViewMsg::DeleteAllRows, 0, 0));
    // In an emptied list every index is past the end, so 5 becomes row 0.
    EXPECT_EQ(ListInsertRow(entries, 5, u"first again"), 0);
}

// The dialog procedure reads the selected row while each notification is being sent, so these rows
// check the list's state in the middle of a change as well as the order of the changes.
TEST_F(ListViewTest, RowChangesReachTheParentWhileTheyHappen) {
    FillLessons(4);
    ListSetRowState(lessons, 0, SelectedFocused, SelectedFocused);
    recorder.notices.clear();
    ListSetRowState(lessons, 2, SelectedFocused, SelectedFocused);
    // Row 0 loses its states first; the parent, reading back, sees no selection then, and
    // row 2 selected during the second notification.
    EXPECT_TRUE(MatchesSequence(recorder.notices,
                                {// code, id, row, new state, old state, selected during it
                                 {Changed, 1018, 0, 0, SelectedFocused, -1},
                                 {Changed, 1018, 2, SelectedFocused, 0, 2}}));
    EXPECT_EQ(ListSelectedRow(lessons), 2);

    // Row -1 applies to every row, and only clears the bits one row may hold.
    recorder.notices.clear();
    // Setting the states on all rows at once would break single selection, so the call changes
    // nothing and sends nothing.
    ListSetRowState(lessons, -1, SelectedFocused, SelectedFocused);
    EXPECT_EQ(ListSelectedRow(lessons), 2);
    EXPECT_TRUE(recorder.notices.empty());
    // Only the Selected bit is in the mask, so row 2 keeps its focus. The other rows held no such
    // bit and send no notification.
    ListSetRowState(lessons, -1, 0, RowState::Selected);
    EXPECT_EQ(ListSelectedRow(lessons), -1);
    EXPECT_TRUE(MatchesSequence(recorder.notices,
                                {{Changed, 1018, 2, RowState::Focused, SelectedFocused}}));
}

TEST_F(ListViewTest, NestedChangeFromInsideTheNotificationIsSeenInOrder) {
    FillLessons(3);
    // The parent answers the first selection by selecting the row after it, as a page that
    // redirects the choice would.
    bool redirected = false;
    // The recorder stores a notice before it calls this handler, so the outer change stays ahead
    // of the nested ones. Selecting row 1 from here first takes the states from row 0, which gives
    // the order 0 on, 0 off, 1 on.
    recorder.onNotify = [&](WindowHandle, const NotifyHeader& header) {
        if (header.code == ListViewNotify::RowChanged && !redirected &&
            ListSelectedRow(lessons) == 0) {
            // Set before the nested call, because that call enters this handler again.
            redirected = true;
            ListSetRowState(lessons, 1, SelectedFocused, SelectedFocused);
        }
    };
    ListSetRowState(lessons, 0, SelectedFocused, SelectedFocused);
    EXPECT_TRUE(MatchesSequence(recorder.notices, {// code, id, row, new state
                                                   {Changed, 1018, 0, SelectedFocused},
                                                   {Changed, 1018, 0, 0},
                                                   {Changed, 1018, 1, SelectedFocused}}));
    EXPECT_EQ(ListSelectedRow(lessons), 1);
}

TEST_F(ListViewTest, DeletingTheSelectedRowThenSelectingItsIndexNotifies) {
    FillLessons(4);
    ListSetRowState(lessons, 1, SelectedFocused, SelectedFocused);
    recorder.notices.clear();
    // Lesson B goes and Lesson C takes index 1, but not the selection that B had.
    EXPECT_TRUE(SendMessage(lessons, ListViewMsg::DeleteRow, 1, 0));
    EXPECT_TRUE(recorder.notices.empty()) << "a deleted row takes its states along silently";
    EXPECT_EQ(ListSelectedRow(lessons), -1);
    ListSetRowState(lessons, 1, SelectedFocused, SelectedFocused);
    // The old state of 0 shows that the row now at index 1 inherited nothing. A list that
    // remembered the index instead of the row would see no change here and stay silent.
    EXPECT_TRUE(MatchesSequence(recorder.notices, {{Changed, 1018, 1, SelectedFocused, 0, 1}}));
    // The last row deleted: no row takes its index and nothing is notified.
    recorder.notices.clear();
    // Three rows are left, so index 2 is the last one, and afterwards only 0 and 1 are valid.
    SendMessage(lessons, ListViewMsg::DeleteRow, 2, 0);
    EXPECT_FALSE(ListSetRowState(lessons, 2, SelectedFocused, SelectedFocused));
    EXPECT_TRUE(recorder.notices.empty());
}

TEST_F(ListViewTest, KeysAndTapsSelectRowsAndScroll) {
    ListInsertColumn(entries, 0, ListColumnAlign::Left, 87, u"A");
    // Two digits in every label keep the number at a fixed place, where it is read back below.
    for (int i = 0; i < 40; ++i)
        ListInsertRow(
            entries, i,
            (u"row " + std::u16string{char16_t(u'0' + i / 10), char16_t(u'0' + i % 10)}).c_str());
    SetFocus(entries);
    struct Step {
        Key key;
        int32_t selected;
    };
    // With nothing selected the first Down picks row 0 instead of moving past it.
    const Step steps[] = {
        {Key::Down, 0}, {Key::Down, 1}, {Key::End, 39}, {Key::Up, 38}, {Key::Home, 0}};
    for (const Step& step : steps) {
        frontend.QueueKey(step.key);
        Pump();
        EXPECT_EQ(ListSelectedRow(entries), step.selected) << static_cast<int>(step.key);
    }
    EXPECT_EQ(GetFocus(), entries) << "the dialog left the arrows to the list";

    // A page down puts the selection on the last visible row; the rows below come into view
    // with the next one.
    frontend.QueueKey(Key::PageDown);
    Pump();
    const int32_t bottom = ListSelectedRow(entries);
    EXPECT_GT(bottom, 3);
    frontend.QueueKey(Key::PageDown);
    Pump();
    // One cell in from the border and one line below the header: the first visible row, whichever
    // row that is after scrolling.
    const Point first = CellOf(entries, 1, 1);
    const int32_t shown = ListSelectedRow(entries);
    EXPECT_GT(shown, bottom);
    const std::string top = Cells(first, 6);
    EXPECT_NE(top, "row 00") << "scrolled away from the top";

    // A tap on the first visible row selects that row and notifies.
    recorder.notices.clear();
    frontend.QueueClick(first.x + 1, first.y);
    Pump();
    const int32_t tapped = ListSelectedRow(entries);
    // The label drawn at the top tells which row was tapped: "row 17" would have to select row 17.
    EXPECT_EQ(tapped, std::stoi(top.substr(4)));
    ASSERT_FALSE(recorder.notices.empty());
    // The last notice is the one to check, since the row that loses the selection may report
    // before it.
    EXPECT_EQ(recorder.notices.back().row, tapped);
    EXPECT_EQ(recorder.notices.back().newState, SelectedFocused);
}

// One way to end a label edit, and whether the notification then carries the new text; a cancelled
// edit passes a null text.
struct LabelEndCase {
    const char* name;
    Key ending; // Key::None: a tap on the button ends it
    bool hasText;
};

TEST_F(ListViewTest, LabelEditEndsWithTheEditorStillThere) {
    const LabelEndCase cases[] = {
        {"enter", Key::Enter, true},
        {"escape cancels", Key::Escape, false},
        {"focus elsewhere", Key::None, true},
    };
    // Filled once for all cases. The parent's answer stays 0, which rejects each new label, so
    // every case finds "Lesson B" again.
    FillLessons(3);
    for (const LabelEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.notices.clear();
        recorder.commands.clear();
        SetFocus(lessons);
        const auto editor =
            reinterpret_cast<WindowHandle>(SendMessage(lessons, ListViewMsg::EditLabel, 1, 0));
        ASSERT_TRUE(editor);
        EXPECT_EQ(ListLabelEditor(lessons), editor);
        EXPECT_EQ(GetFocus(), editor);
        EXPECT_EQ(Text(editor), u"Lesson B");
        frontend.QueueText("Verbs"); // replaces the selected label
        if (c.ending == Key::None) {
            const Point button = CellOf(Item(1019), 2, 0);
            frontend.QueueClick(button.x, button.y);
        } else {
            frontend.QueueKey(c.ending);
        }
        Pump();
        // Exactly one notice also means that starting and ending the edit changed no row's state.
        ASSERT_EQ(recorder.notices.size(), 1u);
        const test::Notice& n = recorder.notices[0];
        EXPECT_EQ(n.code, ListViewNotify::EndLabelEdit);
        EXPECT_EQ(n.row, 1);
        EXPECT_EQ(n.hasText, c.hasText);
        if (c.hasText) {
            EXPECT_EQ(n.text, u"Verbs");
        }
        // Holds for Escape too: the record has no text then, but the editor still exists and
        // contains what was typed.
        EXPECT_EQ(n.editorText, u"Verbs") << "read through the editor during the notification";
        EXPECT_FALSE(IsWindow(editor));
        EXPECT_EQ(ListLabelEditor(lessons), nullptr);
        // Enter and Esc were the editor's, not the dialog's.
        for (const test::Command& command : recorder.commands)
            EXPECT_TRUE(command.id != 1 && command.id != 2);
        // After a key the focus returns to the list; after a tap it must not be pulled back from
        // the button, so that case is left out.
        if (c.ending != Key::None) {
            EXPECT_EQ(GetFocus(), lessons);
        }
    }
}

TEST_F(ListViewTest, TheParentsAnswerDecidesWhetherTheLabelChanges) {
    FillLessons(2);
    // The refusal has to come first, as an accepted "Renamed" would replace the "Lesson A" that
    // the refusal is checked against.
    for (const LResult answer : {LResult{0}, LResult{1}}) {
        SetFocus(lessons);
        SendMessage(lessons, ListViewMsg::EditLabel, 0, 0);
        // The dialog procedure passes this value on as the message result, so it must be set
        // before Pump delivers Enter.
        recorder.notifyAnswer = answer;
        frontend.QueueText("Renamed");
        frontend.QueueKey(Key::Enter);
        Pump();
        system.UpdateScreen();
        const Point row = CellOf(lessons, 1, 0);
        EXPECT_EQ(Cells(row, 8), answer ? "Renamed " : "Lesson A") << answer;
    }
}

TEST_F(ListViewTest, DeletingTheEditedRowCancelsTheEdit) {
    FillLessons(3);
    SetFocus(lessons);
    const auto editor =
        reinterpret_cast<WindowHandle>(SendMessage(lessons, ListViewMsg::EditLabel, 2, 0));
    ASSERT_TRUE(editor);
    // No Pump follows: the delete itself closes the editor and reports the cancelled edit.
    SendMessage(lessons, ListViewMsg::DeleteRow, 2, 0);
    EXPECT_FALSE(IsWindow(editor));
    ASSERT_EQ(recorder.notices.size(), 1u);
    EXPECT_FALSE(recorder.notices[0].hasText);
    // A new edit of a missing row starts nothing.
    EXPECT_EQ(SendMessage(lessons, ListViewMsg::EditLabel, 5, 0), 0);
    // Destroying the dialog during an edit sends nothing more.
    SendMessage(lessons, ListViewMsg::EditLabel, 0, 0);
    // Drops the notice of the first edit, so anything found below was sent during destruction.
    recorder.notices.clear();
    DestroyWindow(dialog);
    dialog = nullptr;
    EXPECT_TRUE(recorder.notices.empty());
}

} // namespace

namespace {

TEST_F(ListViewTest, EditorSitsOverTheLabelOfARowScrolledIntoView) {
    FillLessons(8); // more rows than the list shows
    SetFocus(lessons);
    // Row 7 is the last of the eight and starts out of view, so editing it has to scroll the list
    // before the editor is placed.
    const auto editor =
        reinterpret_cast<WindowHandle>(SendMessage(lessons, ListViewMsg::EditLabel, 7, 0));
    ASSERT_TRUE(editor);
    system.UpdateScreen();
    const Rect list = WindowScreenCells(lessons);
    const Rect box = WindowScreenCells(editor);
    EXPECT_EQ(box.Height(), 1);
    EXPECT_GE(box.top, list.top);
    EXPECT_LT(box.bottom, list.bottom + 1);
    EXPECT_GT(box.left, list.left) << "inside the list's border";
    // The label is read one cell in from the editor's left edge, where its text begins.
    EXPECT_EQ(Cells(Point{box.left + 1, box.top}, 8), "Lesson H");
    // The rows above it still show their labels.
    EXPECT_EQ(Cells(Point{list.left + 1, box.top - 1}, 8), "Lesson G");
}

} // namespace
