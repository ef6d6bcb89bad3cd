// Text and rows beyond a control's view: the marks that say so, the wheel that scrolls them,
// and which of two lists has the focus.

#include "fixture.h"

#include "platform/controls/list_view_calls.h"
#include "platform/controls/list_view_messages.h"
#include "platform/render/geometry.h"

#include <cstdlib>

using namespace platform;

namespace {

constexpr uint32_t Field = Style::Visible | Style::Border | EditBoxStyle::MultiLine;
// Without a column header, row n of an unscrolled list is at cell row n of its window, which the
// cell positions in the tests rely on.
constexpr uint32_t ListItem = Style::Visible | Style::TabStop | Style::Border |
                              ListViewStyle::Report | ListViewStyle::SingleSelection |
                              ListViewStyle::ShowSelectionAlways | ListViewStyle::NoColumnHeader;

// The learning page's question field (disabled, three rows), an editable box, two lists.
const DialogItemTemplate Items[] = {
    {ControlClass::Edit, 100, u"", 5, 5, 150, 24, Field | Style::Disabled},
    {ControlClass::Edit, 101, u"", 5, 34, 150, 24,
     Field | Style::TabStop | EditBoxStyle::AutoVScroll},
    {ControlClass::ListView, 200, nullptr, 5, 65, 70, 40, ListItem},
    {ControlClass::ListView, 201, nullptr, 80, 65, 70, 40, ListItem},
};

class ScrollTest : public test::ControlsTest {
protected:
    // The test framework makes a new fixture object for each test, so every test starts with a
    // fresh dialog and unscrolled controls.
    ScrollTest() { Dialog(Items); }
    // The last cell of the box's first and last row: the scroll marks' places.
    std::string TopMark(WindowHandle box) {
        Rect r;
        WindowRect(box, &r);
        // The window rectangle is in pixels and is turned into cells first. The mark replaces the
        // stroke of the right border, so the plain stroke here means that nothing is hidden above.
        return Cells(CellOf(box, PixelsToCells(r).Width() - 1, 0), 1);
    }
    std::string BottomMark(WindowHandle box) {
        Rect r;
        WindowRect(box, &r);
        const Rect cells = PixelsToCells(r);
        return Cells(CellOf(box, cells.Width() - 1, cells.Height() - 1), 1);
    }
    // Rows are labelled "row a", "row b" and so on, which stays within the letters up to 26 rows;
    // the largest list here has 20.
    void FillList(WindowHandle list, int rows) {
        for (int i = 0; i < rows; ++i) {
            const std::u16string text =
                u"row " + std::u16string(1, static_cast<char16_t>(u'a' + i));
            ListInsertRow(list, i, text.c_str());
        }
    }
};

TEST_F(ScrollTest, AFieldThatGoesOnShowsItAndTheWheelScrollsItEvenDisabled) {
    const WindowHandle question = Item(100);
    SetWindowText(question, u"one\r\ntwo\r\nthree\r\nfour\r\nfive");
    // Setting the text queues no input, so the screen is brought up to date directly; after queued
    // input Pump does it.
    system.UpdateScreen();
    // A fixed place on the screen: the first text cell inside the left border. Scrolling changes
    // what is read there.
    const Point first = CellOf(question, 1, 0);
    EXPECT_EQ(Cells(first, 3), "one");
    EXPECT_EQ(TopMark(question), "\u2502");
    EXPECT_EQ(BottomMark(question), "\u25BC");

    struct Turn {
        int notches;
        const char* firstRow;
        const char* top;
        const char* bottom;
    };
    // The turns add up on the same box. With five lines in three rows the top line can be 0 to 2:
    // one notch down gives 1, five more stop at 2, and three up stop at 0.
    const Turn turns[] = {
        {-1, "two", "\u25B2", "\u25BC"},
        {-5, "thr", "\u25B2", "\u2502"}, // stops at the last full view
        {3, "one", "\u2502", "\u25BC"},
    };
    const Point inside = CellOf(question, 5, 1);
    for (const Turn& turn : turns) {
        // Queues one event for each notch; negative turns go down the text and positive ones go
        // up.
        for (int i = 0; i < std::abs(turn.notches); ++i)
            frontend.QueueWheel(inside.x, inside.y, turn.notches > 0 ? 1 : -1);
        Pump();
        // Only three cells are compared, so the line "three" is expected as "thr".
        EXPECT_EQ(Cells(first, 3), turn.firstRow);
        EXPECT_EQ(TopMark(question), turn.top);
        EXPECT_EQ(BottomMark(question), turn.bottom);
    }
    // A text that fits shows no mark.
    SetWindowText(question, u"short");
    system.UpdateScreen();
    EXPECT_EQ(BottomMark(question), "\u2502");
}

TEST_F(ScrollTest, ArrowsInAFocusedBoxScrollItsTextIntoView) {
    const WindowHandle box = Item(101);
    SetWindowText(box, u"1\r\n2\r\n3\r\n4\r\n5");
    SetFocus(box);
    for (int i = 0; i < 4; ++i)
        frontend.QueueKey(Key::Down);
    Pump();
    EXPECT_EQ(Cells(CellOf(box, 1, 0), 1), "3");
    EXPECT_EQ(TopMark(box), "\u25B2");
    EXPECT_EQ(BottomMark(box), "\u2502");
}

TEST_F(ScrollTest, OnlyTheFocusedListShowsItsSelectionReversed) {
    const WindowHandle left = Item(200);
    const WindowHandle right = Item(201);
    FillList(left, 3);
    FillList(right, 3);
    ListSelectRow(left, 1);
    ListSelectRow(right, 2);
    // Runs both ways, so the second pass also shows that the left list loses the reversed look
    // when the focus leaves it.
    for (const WindowHandle focus : {left, right}) {
        SetFocus(focus);
        system.UpdateScreen();
        // Looks at the first text cell of each list's selected row: row 1 on the left, row 2 on
        // the right. The two differ, so a mark drawn in the wrong list's row is noticed.
        const Cell& leftRow = system.Screen().At(CellOf(left, 1, 1).x, CellOf(left, 1, 1).y);
        const Cell& rightRow = system.Screen().At(CellOf(right, 1, 2).x, CellOf(right, 1, 2).y);
        // Reverse and underline exclude each other: the focused list has only the first, the other
        // list only the second.
        EXPECT_EQ((leftRow.attrs & AttrReverse) != 0, focus == left);
        EXPECT_EQ((rightRow.attrs & AttrReverse) != 0, focus == right);
        EXPECT_EQ((leftRow.attrs & AttrUnderline) != 0, focus != left);
        EXPECT_EQ((rightRow.attrs & AttrUnderline) != 0, focus != right);
    }
}

TEST_F(ScrollTest, ListsKeepATopRowGivenThemAndScrollByTheWheel) {
    const WindowHandle list = Item(200);
    FillList(list, 20);
    SendMessage(list, ListViewMsg::SetTopRow, 5, 0);
    EXPECT_EQ(SendMessage(list, ListViewMsg::GetTopRow, 0, 0), 5);
    SendMessage(list, ListViewMsg::SetTopRow, 100, 0); // kept in range: the last full view
    // The last top row depends on how many rows fit, so it is read back and only bounded: past 5,
    // yet below the row count of 20.
    const auto last = SendMessage(list, ListViewMsg::GetTopRow, 0, 0);
    EXPECT_GT(last, 5);
    EXPECT_LT(last, 20);
    const Point inside = CellOf(list, 2, 1);
    frontend.QueueWheel(inside.x, inside.y, 1);
    Pump();
    // One notch up moves a list by three rows, where it moves the edit box by one line. Since last
    // is at least 6, the move cannot be cut short at row 0.
    EXPECT_EQ(SendMessage(list, ListViewMsg::GetTopRow, 0, 0), last - 3);
}

} // namespace
