/*
 * Drives a drop-down list box in a dialog, by messages and by queued keys and taps, and checks
 * what it selects, draws and tells its parent. A test queues its input first, and the input takes
 * effect when Pump runs the queue. The popup window exists just while the box is open, so code
 * that needs its handle or its cells runs as a queued step between the inputs. The recorder
 * collects the commands the parent receives and is cleared before a new script.
 */
#include "fixture.h"

#include "platform/controls/cell_place.h"

using namespace platform;

namespace {

constexpr uint32_t ComboItem =
    Style::Visible | Style::TabStop | Style::VScroll | ComboBoxStyle::DropDownList;

// A lesson box at the top as on the learning page, another near the bottom, and a button.
const DialogItemTemplate Items[] = {
    {ControlClass::ComboBox, 1056, nullptr, 43, 5, 73, 63, ComboItem},
    {ControlClass::Button, 1, u"OK", 100, 100, 40, 14, Style::Visible | Style::TabStop},
    {ControlClass::ComboBox, 1057, nullptr, 43, 150, 73, 63, ComboItem},
};

// Box 1056 starts with four items, indexes 0 to 3, and the first one selected. Box 1057 starts
// empty, and a test that needs it fills it.
class ComboBoxTest : public test::ControlsTest {
public:
    ComboBoxTest() {
        Dialog(Items);
        box = Item(1056);
        for (const char16_t* name : {u"Lesson1", u"Verbs", u"Nouns", u"Colours"})
            SendMessage(box, ComboMsg::AddString, 0, reinterpret_cast<LParam>(name));
        SendMessage(box, ComboMsg::SetCurrentSelection, 0, 0);
    }
    // The result is narrowed to a signed number so that "no selection" compares as -1.
    int32_t Selection(WindowHandle combo) {
        return static_cast<int32_t>(SendMessage(combo, ComboMsg::GetCurrentSelection, 0, 0));
    }
    // The cell is worked out at once, which is fine for a box that already exists; the click
    // itself waits in the queue.
    void TapBox(WindowHandle combo) {
        const Point cell = CellOf(combo, 1, 0);
        frontend.QueueClick(cell.x, cell.y);
    }
    // A tap on item `item` of the open popup (the first item is under the popup's frame).
    void TapItem(WindowHandle combo, int item) {
        // The popup is not open yet when the script is being queued, so its handle and cell are
        // looked up when the queue reaches this step. Item 2, for example, is tapped on row 3,
        // since row 0 is the frame.
        frontend.QueueStep([this, combo, item] {
            const WindowHandle popup = GetComboPopup(combo);
            ASSERT_TRUE(popup);
            const Point cell = CellOf(popup, 2, 1 + item);
            frontend.QueueClick(cell.x, cell.y);
        });
    }
    WindowHandle box = nullptr;
};

TEST_F(ComboBoxTest, MessagesChangeTheSelectionWithoutNotifying) {
    struct Case {
        uint32_t message;
        WParam wParam;
        LResult result;
        int32_t selection;
    };
    // The cases run in order on the same box, so the state carries over. Index 9 is past the four
    // items and clears the selection, returning -1 just as an explicit -1 does. After ResetContent
    // even index 0 is out of range.
    const Case cases[] = {
        {ComboMsg::SetCurrentSelection, 2, 2, 2},
        {ComboMsg::SetCurrentSelection, 9, -1, -1},
        {ComboMsg::SetCurrentSelection, 3, 3, 3},
        {ComboMsg::SetCurrentSelection, static_cast<WParam>(-1), -1, -1},
        {ComboMsg::ResetContent, 0, 1, -1},
        {ComboMsg::SetCurrentSelection, 0, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessage(box, c.message, c.wParam, 0), c.result) << c.message;
        EXPECT_EQ(Selection(box), c.selection) << c.message;
    }
    // The box was emptied above, so the new item gets index 0.
    EXPECT_EQ(SendMessage(box, ComboMsg::AddString, 0, reinterpret_cast<LParam>(u"again")), 0);
    EXPECT_TRUE(recorder.commands.empty());
}

TEST_F(ComboBoxTest, ClosedBoxShowsTheSelectionAndTheMark) {
    SendMessage(box, ComboMsg::SetCurrentSelection, 1, 0);
    system.UpdateScreen();
    const Rect cells = WindowScreenCells(box);
    EXPECT_EQ(cells.Height(), 1) << "the box keeps one row of the height it was given";
    EXPECT_EQ(Cells(Point{cells.left, cells.top}, 5), "Verbs");
    // The right edge is exclusive, so the mark sits in the last cell, at right - 1.
    EXPECT_EQ(Cells(Point{cells.right - 1, cells.top}, 1), "▼");
}

// The script only queues input; the other fields say what must hold after Pump: the selection,
// whether the parent heard of a change, and whether the OK button was clicked as well.
struct UserCase {
    const char* name;
    std::function<void(ComboBoxTest&)> script;
    int32_t selection;
    bool notified;
    bool buttonPressed = false;
};

TEST_F(ComboBoxTest, OnlyTheUsersChangesNotifyOnceThePopupIsGone) {
    using K = platform::Key;
    // Each script starts at item 0 with the focus on the box. F4 with two Downs and Enter
    // therefore ends at 2, while Esc drops the move made in the popup and leaves 0.
    const UserCase cases[] = {
        {"arrow on the closed box", [](ComboBoxTest& t) { t.frontend.QueueKey(K::Down); }, 1, true},
        {"arrow at the first item changes nothing",
         [](ComboBoxTest& t) { t.frontend.QueueKey(K::Up); }, 0, false},
        {"F4, arrow, Enter",
         [](ComboBoxTest& t) {
             t.frontend.QueueKey(K::F4);
             t.frontend.QueueKey(K::Down);
             t.frontend.QueueKey(K::Down);
             t.frontend.QueueKey(K::Enter);
         },
         2, true},
        {"Alt+Down, arrow, Esc",
         [](ComboBoxTest& t) {
             t.frontend.QueueKey(K::Down, ModAlt);
             t.frontend.QueueKey(K::Down);
             t.frontend.QueueKey(K::Escape);
         },
         0, false},
        {"Enter opens, Space takes",
         [](ComboBoxTest& t) {
             t.frontend.QueueKey(K::Enter);
             t.frontend.QueueKey(K::End);
             // Space goes in as text rather than as a key, and still accepts the highlighted item,
             // here the last one, index 3.
             t.frontend.QueueText(" ");
         },
         3, true},
        {"tap the box, tap an item",
         [](ComboBoxTest& t) {
             t.TapBox(t.box);
             t.TapItem(t.box, 2);
         },
         2, true},
        {"tap the box twice",
         [](ComboBoxTest& t) {
             t.TapBox(t.box);
             t.TapBox(t.box);
         },
         0, false},
        {"after a tap on an item the next tap is whole",
         [](ComboBoxTest& t) {
             t.TapBox(t.box);
             t.TapItem(t.box, 1);
             // The item's click is queued only when its own step runs. Queued directly, the
             // button's click could get ahead of it, so it is queued from a later step.
             t.frontend.QueueStep([&t] {
                 const Point button = t.CellOf(t.Item(1), 2, 0);
                 t.frontend.QueueClick(button.x, button.y);
             });
         },
         1, true, true},
        {"a tap outside only closes",
         [](ComboBoxTest& t) {
             t.TapBox(t.box);
             // The button's cell can be taken right away. Its click is used up by closing the
             // popup, so no button command is expected.
             const Point button = t.CellOf(t.Item(1), 2, 0);
             t.frontend.QueueClick(button.x, button.y);
         },
         0, false},
    };
    for (const UserCase& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessage(box, ComboMsg::SetCurrentSelection, 0, 0);
        SetFocus(box);
        // Cleared after the reset and the focus change, so that the comparison below sees just
        // what the script caused.
        recorder.commands.clear();
        // The parent reads the selection back when it hears of the change.
        int32_t seenByParent = -2;
        bool popupAtNotice = false;
        recorder.onCommand = [&](uint16_t id, uint16_t) {
            if (id == 1056) {
                // Read inside the notice itself: the new selection must already be in place and
                // the popup gone by the time the parent is told. The starting value -2 is neither
                // an index nor -1, so a notice that never came shows up.
                seenByParent = Selection(box);
                popupAtNotice = GetComboPopup(box) != nullptr;
            }
        };
        c.script(*this);
        Pump();
        EXPECT_EQ(Selection(box), c.selection);
        EXPECT_EQ(GetComboPopup(box), nullptr);
        EXPECT_FALSE(popupAtNotice);
        std::vector<test::Command> expected;
        if (c.notified)
            expected.push_back({1056, ComboNotify::SelectionChanged});
        if (c.buttonPressed)
            expected.push_back({1, ButtonClicked});
        // Comparing the whole list also catches repeated or extra commands and a button click that
        // comes before the selection change.
        EXPECT_EQ(recorder.commands, expected);
        if (c.notified) {
            EXPECT_EQ(seenByParent, c.selection);
        }
    }
}

TEST_F(ComboBoxTest, PopupListsTheItemsAndFitsTheScreen) {
    const WindowHandle low = Item(1057);
    for (const char16_t* name : {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j"})
        SendMessage(low, ComboMsg::AddString, 0, reinterpret_cast<LParam>(name));
    struct Case {
        WindowHandle combo;
        bool below;
    };
    for (const Case c : {Case{box, true}, Case{low, false}}) {
        // These outlive the step because the popup is closed again by the time Pump returns. The
        // step fills them while it is open, and the checks follow afterwards.
        Rect popupCells;
        std::string firstItem;
        TapBox(c.combo);
        frontend.QueueStep([&] {
            const WindowHandle popup = GetComboPopup(c.combo);
            ASSERT_TRUE(popup);
            system.UpdateScreen();
            popupCells = WindowScreenCells(popup);
            // One cell in and one down skips the frame to reach the first item.
            firstItem = Cells(Point{popupCells.left + 1, popupCells.top + 1}, 7);
        });
        frontend.QueueKey(Key::Escape);
        Pump();
        const Rect boxCells = WindowScreenCells(c.combo);
        if (c.below) {
            // The bottom is exclusive, so equal values mean that popup and box touch with neither
            // a gap nor an overlap. The same holds the other way round for the low box.
            EXPECT_EQ(popupCells.top, boxCells.bottom);
            EXPECT_EQ(firstItem, "Lesson1");
        } else {
            EXPECT_EQ(popupCells.bottom, boxCells.top);
            EXPECT_EQ(firstItem.substr(0, 1), "a");
        }
        EXPECT_GE(popupCells.top, 1);
        // With an exclusive bottom, 23 lets the popup use row 22 at the lowest.
        EXPECT_LE(popupCells.bottom, 23) << "between the bars";
        EXPECT_EQ(GetComboPopup(c.combo), nullptr);
    }
}

TEST_F(ComboBoxTest, ThePopupsFrameShowsWhereMoreItemsLie) {
    // With the four items of the fixture this makes 34, more than fit in the popup, so the list
    // has to scroll.
    for (int i = 0; i < 30; ++i)
        SendMessage(box, ComboMsg::AddString, 0, reinterpret_cast<LParam>(u"more"));
    // Corners, then the right edge on the first and the last item row.
    std::vector<std::string> seen;
    // Builds one string per look: four corners, a space, then the right edge beside the first and
    // last item rows. The last item row is bottom - 2, because bottom - 1 is the frame.
    const auto look = [&] {
        const WindowHandle popup = GetComboPopup(box);
        ASSERT_TRUE(popup);
        system.UpdateScreen();
        const Rect r = WindowScreenCells(popup);
        seen.push_back(Cells(Point{r.left, r.top}, 1) + Cells(Point{r.right - 1, r.top}, 1) +
                       Cells(Point{r.left, r.bottom - 1}, 1) +
                       Cells(Point{r.right - 1, r.bottom - 1}, 1) + " " +
                       Cells(Point{r.right - 1, r.top + 1}, 1) +
                       Cells(Point{r.right - 1, r.bottom - 2}, 1));
    };
    frontend.QueueKey(Key::F4);
    frontend.QueueStep(look);
    frontend.QueueKey(Key::End);
    frontend.QueueStep(look);
    frontend.QueueKey(Key::Escape);
    Pump();
    // At the top of the list only the lower mark shows; after End has scrolled to the last item
    // only the upper one does.
    EXPECT_EQ(seen, (std::vector<std::string>{"┌┐└┘ │▼", "┌┐└┘ ▲│"}));
}

} // namespace
