// Every control of the program's dialogs lands on its own cells at 80 x 24 and shows its
// whole text. The templates are repeated here as data, positions and sizes in dialog units.

#include "test_support.h"

#include "platform/controls/control_styles.h"
#include "platform/core/screen_rows.h"
#include "platform/dialogs/dialogs.h"
#include "platform/render/geometry.h"
#include "platform/render/text_cells.h"

#include <string_view>

using namespace platform;

namespace {

constexpr uint32_t Visible = Style::Visible;
constexpr uint32_t Tab = Style::TabStop;

const DialogItemTemplate About[] = {
    {ControlClass::Static, NoControlId, u"", 2, 6, 20, 20, Visible | StaticStyle::Icon, 0, 104},
    {ControlClass::Static, NoControlId, u"Varnok v. 1.0 (1)", 27, 15, 82, 8, Visible},
};
// The tests pair child windows with these entries by position, never by id: 1010 is "Rename" here
// and "Bad" on the learning page. Reordering entries changes which control is checked against
// which text.
const DialogItemTemplate EditLessons[] = {
    {ControlClass::ListView, 1018, nullptr, 4, 5, 111, 40, Visible | Tab | Style::Border},
    {ControlClass::Button, 1019, u"New", 120, 5, 36, 12, Visible | Tab},
    {ControlClass::Button, 1020, u"Delete", 120, 19, 36, 12, Visible | Tab},
    {ControlClass::Button, 1010, u"Rename", 120, 33, 36, 12, Visible | Tab},
    {ControlClass::ListView, 1002, nullptr, 4, 49, 152, 92, Visible | Tab | Style::Border},
    {ControlClass::Button, 1021, u"Add...", 13, 146, 38, 14, Visible | Tab},
    {ControlClass::Button, 1004, u"Delete", 60, 146, 38, 14, Visible | Tab},
    {ControlClass::Button, 1022, u"Edit...", 107, 146, 38, 14, Visible | Tab},
};
// "3." and its button differ by 3 units in y (84 and 81) but must share a screen row, which the
// expected picture of this page shows as row 12.
const DialogItemTemplate LearningPage[] = {
    {ControlClass::ComboBox, 1056, nullptr, 43, 5, 73, 63, Visible | Tab | Style::VScroll},
    {ControlClass::Static, 1012, u"1. Read the question", 5, 21, 60, 8, Visible | Style::Group},
    {ControlClass::Edit, 1007, nullptr, 5, 34, 150, 24,
     Visible | Tab | Style::Border | Style::Disabled | EditBoxStyle::MultiLine},
    {ControlClass::Static, 1013, u"2. Say/think the answer", 5, 65, 78, 8, Visible | Style::Group},
    {ControlClass::Static, 1014, u"3.", 5, 84, 7, 8, Visible | Style::Group},
    {ControlClass::Button, 1009, u"Show answer", 14, 81, 52, 14, Visible | Tab},
    {ControlClass::Edit, 1008, nullptr, 5, 97, 150, 24,
     Visible | Tab | Style::Border | Style::Disabled | EditBoxStyle::MultiLine},
    {ControlClass::Static, 1015, u"4. Mark your knowledge", 5, 127, 79, 8, Visible | Style::Group},
    {ControlClass::Button, 1017, u"Excellent", 15, 141, 39, 14, Visible | Tab},
    {ControlClass::Button, 1011, u"Average", 61, 141, 39, 14, Visible | Tab},
    {ControlClass::Button, 1010, u"Bad", 107, 141, 39, 14, Visible | Tab},
};
// The static's text has two line breaks and so needs three rows of its own below the box.
const DialogItemTemplate AddEntries[] = {
    {ControlClass::Edit, 1016, nullptr, 6, 6, 148, 95,
     Visible | Tab | Style::Border | EditBoxStyle::MultiLine | EditBoxStyle::AutoVScroll |
         EditBoxStyle::AutoHScroll | EditBoxStyle::WantReturn},
    {ControlClass::Static, 1012,
     u"Add entries separated by |. Example:\r\nDog|Der Hund\r\nCat|Die Katze", 6, 104, 148, 28,
     Visible},
};
// Both labels come first and both boxes after them; the label test relies on this and compares
// item 0 with 2 and item 1 with 3.
const DialogItemTemplate EditEntry[] = {
    {ControlClass::Static, NoControlId, u"A:", 26, 10, 10, 8, Visible},
    {ControlClass::Static, NoControlId, u"B:", 25, 57, 10, 8, Visible},
    {ControlClass::Edit, 1023, nullptr, 39, 5, 117, 40,
     Visible | Tab | Style::Border | EditBoxStyle::MultiLine | EditBoxStyle::AutoVScroll},
    {ControlClass::Edit, 1024, nullptr, 39, 52, 117, 40,
     Visible | Tab | Style::Border | EditBoxStyle::MultiLine | EditBoxStyle::AutoVScroll},
};

// The id names the template in failure messages and singles out the About box, 105, in the
// resizing test.
struct Case {
    int id;
    DialogTemplate dialog;
};
// Tests reach into this array by position: index 2 is the learning page and index 4 is the entry
// editor, so new templates belong at the end. Template 108 lacks the Visible style, which is why
// the test that reads it from the screen has to show it first.
const Case Templates[] = {
    {105,
     {Style::Popup | Style::Caption | Style::SysMenu | Visible, 0, 0, 0, 139, 144, u"About Varnok",
      8, nullptr, About}},
    {107, {Style::Popup | Visible, 0, 0, 0, 160, 165, nullptr, 8, nullptr, EditLessons}},
    {108, {Style::Popup, 0, 0, 0, 160, 165, nullptr, 8, nullptr, LearningPage}},
    {109, {Style::Popup | Visible, 0, 0, 0, 159, 169, nullptr, 8, nullptr, AddEntries}},
    {112, {Style::Popup | Visible, 0, 0, 0, 160, 165, nullptr, 8, nullptr, EditEntry}},
};

// Answers InitDialog with 1 and everything else with 0, which by the usual dialog procedure
// convention means not handled.
LResult Quiet(WindowHandle, uint32_t message, WParam, LParam) {
    return message == Msg::InitDialog;
}

// A drop-down list's window is as tall as its closed box, one row; the template's height is
// the height of the list it opens.
LResult ComboStandIn(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    if (message == Msg::Create) {
        const auto* create = reinterpret_cast<const CreateRecord*>(lParam);
        // NoMove makes the two zeros irrelevant, so only the size changes. At its template height
        // of 63 units the combo box would reach from y = 5 to 68 and count as overlapping the
        // first label, which starts at y = 21.
        PlaceWindow(window, nullptr, 0, 0, create->width, 12,
                    PositionFlag::NoMove | PositionFlag::NoZOrder | PositionFlag::NoActivate);
    }
    // Create is passed on as well, so the default handling still sees it after the resize.
    return DefaultWindowProcedure(window, message, wParam, lParam);
}

// The lines of a text as a static draws them (line breaks only: these texts need no wrapping).
std::vector<std::u16string_view> Lines(std::u16string_view text) {
    // The views point into the caller's text and are valid only as long as it is; the templates'
    // literals live for the whole run.
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    // The loop runs one step past the last character so that a final line without a line break is
    // pushed too. The end test comes first, so text[i] is not read at that step. "Dog\r\nCat"
    // gives "Dog" and "Cat"; a text ending in a line break would give an extra empty line.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == u'\n') {
            std::u16string_view line = text.substr(start, i - start);
            // Only a carriage return directly before the break or the end is dropped, so "\r\n"
            // and "\n" separate lines alike.
            if (!line.empty() && line.back() == u'\r')
                line.remove_suffix(1);
            lines.push_back(line);
            start = i + 1;
        }
    return lines;
}

} // namespace

class LayoutTest : public test::WindowSystemTest {
protected:
    // Runs for each test, after the base fixture is constructed, so the classes exist before a
    // test body creates its first dialog.
    LayoutTest() {
        // Stand-ins for the controls that other parts of the platform provide.
        for (const char16_t* name :
             {ControlClass::Edit, ControlClass::ComboBox, ControlClass::ListView}) {
            WindowClass info;
            // The names are wrapped in string views because comparing plain char16_t pointers
            // would compare addresses, not text.
            info.procedure = std::u16string_view(name) == ControlClass::ComboBox
                                 ? ComboStandIn
                                 : DefaultWindowProcedure;
            info.className = name;
            // As the real controls: a list grows with a taller screen, an edit box when it
            // has several lines.
            if (std::u16string_view(name) == ControlClass::ListView)
                info.growsWithScreen = [](uint32_t) { return true; };
            if (std::u16string_view(name) == ControlClass::Edit)
                info.growsWithScreen = [](uint32_t style) {
                    // The decision is made from the window's style, so two edit boxes of the same
                    // class can behave differently. The resizing test repeats this rule and the
                    // list's when it works out which items may grow; change them together.
                    return (style & EditBoxStyle::MultiLine) != 0;
                };
            RegisterClass(&info);
        }
    }
};

// Pins the numbers other tests build on. 160 units become 240 pixels, which over 80 columns is 3
// pixels a column. The top bar takes pixels 0 to 26, the 22 client rows take the 268 pixels up to
// 294, and the bottom bar the rest up to 320.
TEST_F(LayoutTest, TheFullScreenTemplateFillsTheSpaceBetweenTheBars) {
    EXPECT_EQ(DialogUnitsToPixelsX(160), 240);
    EXPECT_EQ(DialogUnitsToPixelsY(165), 268);
    EXPECT_EQ(PixelsToCells(Rect{0, ClientTopPixel, 240, ClientTopPixel + 268}),
              (Rect{0, 1, 80, 23}));
    EXPECT_EQ(PixelsToCells(Rect{0, 0, 240, 26}), (Rect{0, 0, 80, 1}));
    EXPECT_EQ(PixelsToCells(Rect{0, 294, 240, 320}), (Rect{0, 23, 80, 24}));
    // A thin rectangle still covers a cell; an empty one covers none.
    EXPECT_EQ(PixelsToCells(Rect{10, 100, 11, 101}).Width(), 1);
    // Edges are widened to whole cells: a rectangle of one pixel each way still gets one column
    // and one row, so no control with a size vanishes.
    EXPECT_EQ(PixelsToCells(Rect{10, 100, 11, 101}).Height(), 1);
    EXPECT_TRUE(PixelsToCells(Rect{10, 100, 10, 120}).Empty());
    // Every cell's centre maps back to the cell.
    for (int y = 0; y < ScreenRows; ++y)
        for (int x = 0; x < ScreenColumns; ++x)
            EXPECT_EQ(PixelToCell(CellCentre(Point{x, y})), (Point{x, y}));
}

// Creates each dialog in turn and walks its children in sibling order, in step with the template's
// items. Each control is checked for staying inside the dialog, for not overlapping the controls
// before it, and for having room for its text.
TEST_F(LayoutTest, ProgramDialogsKeepEveryControlApartAndReadable) {
    for (const Case& c : Templates) {
        SCOPED_TRACE(c.id);
        const WindowHandle dialog = CreateDialogFromTemplate(nullptr, &c.dialog, nullptr, Quiet, 0);
        ASSERT_TRUE(dialog);
        Rect dialogPixels;
        WindowRect(dialog, &dialogPixels);
        const Rect dialogCells = PixelsToCells(dialogPixels);
        std::vector<std::pair<int, Rect>> placed;
        size_t index = 0;
        for (WindowHandle item = GetWindow(dialog, Relation::Child); item;
             item = GetWindow(item, Relation::Next), ++index) {
            // Holds only if children come in template order, one for each item; the count after
            // the loop catches a dialog with too few.
            const DialogItemTemplate& t = c.dialog.items[index];
            Rect pixels;
            WindowRect(item, &pixels);
            const Rect cells = PixelsToCells(pixels);
            EXPECT_GE(cells.left, dialogCells.left) << index;
            EXPECT_LE(cells.right, dialogCells.right) << index;
            // Row 0 and the last row belong to the bars, so a control must stay out of them even
            // if the dialog's own rectangle reaches there.
            EXPECT_GE(cells.top, std::max(1, dialogCells.top)) << index;
            EXPECT_LE(cells.bottom, std::min(ScreenRows - 1, dialogCells.bottom)) << index;
            // Comparing with the controls already placed covers each pair once. Right and bottom
            // edges are exclusive, so controls that merely touch, with one's right equal to the
            // other's left, pass.
            for (const auto& [other, r] : placed)
                EXPECT_TRUE(cells.right <= r.left || r.right <= cells.left ||
                            cells.bottom <= r.top || r.bottom <= cells.top)
                    << "item " << index << " overlaps item " << other;
            placed.push_back({static_cast<int>(index), cells});
            // Lists, edit boxes and the combo box have no text in the template, so there is
            // nothing to measure; their position has been checked by now.
            if (!t.text)
                continue;
            const std::vector<std::u16string_view> lines = Lines(t.text);
            // The line count is held against the height and each line against the width, since a
            // static that is too small in either way would cut its text.
            EXPECT_LE(static_cast<int>(lines.size()), cells.Height()) << index;
            // A button keeps a cell at each end for its brackets.
            const int room =
                cells.Width() - (std::u16string_view(t.className) == ControlClass::Button ? 2 : 0);
            for (std::u16string_view line : lines)
                EXPECT_LE(TextWidthCells(line), room) << index;
        }
        EXPECT_EQ(index, c.dialog.items.size());
        // Each dialog goes before the next is created, so the templates are tested one at a time.
        DestroyWindow(dialog);
    }
}

TEST_F(LayoutTest, TheLearningPageOnScreen) {
    const WindowHandle page =
        CreateDialogFromTemplate(nullptr, &Templates[2].dialog, nullptr, Quiet, 0);
    SetWindowText(page, u"Varnok");
    // This template is created hidden, so without this call the page would not reach the screen.
    ShowWindow(page, ShowCommand::Show);
    system.UpdateScreen();
    // Rows 0 to 20 with trailing blanks removed. The columns follow from 1.5 pixels a unit and 3
    // pixels a column: "Show answer" starts at 14 units, which is 21 pixels and column 7, and its
    // 52 units give 26 cells including the brackets. The combo box ends at 116 units, or 174
    // pixels, so its arrow stands in column 57.
    const std::vector<std::string> expected = {
        " Varnok",
        "",
        "                                                         ▼",
        "",
        "  1. Read the question",
        "",
        "  │                                                                         │",
        "  │                                                                         │",
        "  │                                                                         │",
        "",
        "  2. Say/think the answer",
        "",
        "  3.   [      Show answer       ]",
        "",
        "  │                                                                         │",
        "  │                                                                         │",
        "  │                                                                         │",
        "",
        "  4. Mark your knowledge",
        "",
        "       [    Excellent     ]   [     Average      ]   [       Bad        ]",
    };
    for (size_t row = 0; row < expected.size(); ++row) {
        std::string line = Line(static_cast<int>(row));
        // The row is trimmed as a whole; a blank one becomes empty because npos + 1 wraps to 0.
        line.erase(line.find_last_not_of(' ') + 1);
        EXPECT_EQ(line, expected[row]) << "row " << row;
    }
}

// "A:" and "B:" stand 5 units below their boxes' tops, within the first line; both land on
// their box's first row although rounding alone would put "B:" one row lower.
TEST_F(LayoutTest, EditEntryLabelsStandOnTheFirstRowOfTheirBoxes) {
    const WindowHandle dialog =
        CreateDialogFromTemplate(nullptr, &Templates[4].dialog, nullptr, Quiet, 0);
    ASSERT_TRUE(dialog);
    std::vector<Rect> cells;
    for (WindowHandle item = GetWindow(dialog, Relation::Child); item;
         item = GetWindow(item, Relation::Next)) {
        Rect pixels;
        WindowRect(item, &pixels);
        cells.push_back(PixelsToCells(pixels));
    }
    // Must stop the test when the count differs, as the checks below use fixed indexes.
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0].top, cells[2].top) << "A:";
    EXPECT_EQ(cells[1].top, cells[3].top) << "B:";
    // Sharing a row is only possible if the label ends before its box begins: 25 + 10 = 35 units
    // against the box's 39.
    EXPECT_LE(cells[1].right, cells[3].left);
    DestroyWindow(dialog);
}

// A taller screen keeps the pixels of rows 0..22, adds rows of ExtraRowPixels and moves the
// menu bar down; every row edge and cell centre maps back, at each height.
TEST_F(LayoutTest, ATallerScreenAddsRowsAboveTheMenuBar) {
    // 24 is the standard height and checks that the formulas below add nothing there; the others
    // add from 1 to 37 rows.
    for (int rows : {24, 25, 30, 40, 61}) {
        SCOPED_TRACE(rows);
        ResizeCellScreen(system, rows);
        EXPECT_EQ(CurrentScreenRows(), rows);
        EXPECT_EQ(system.Screen().Height(), rows);
        // At 30 rows the client area ends 6 * ExtraRowPixels below pixel 294. The bar then fills
        // the last row, from that pixel to the bottom of the screen.
        EXPECT_EQ(CurrentClientBottomPixel(), 294 + (rows - 24) * ExtraRowPixels);
        EXPECT_EQ(
            PixelsToCells(Rect{0, CurrentClientBottomPixel(), 240, CurrentScreenHeightPixels()}),
            (Rect{0, rows - 1, 80, rows}));
        for (int y = 0; y < ClientBottomPixel; ++y) {
            // The row count is shared state that the geometry functions read. Each step takes its
            // reference values at 24 rows and then switches to the tested height, so the order
            // matters; the loop also ends with the tested height set, which the checks after it
            // need.
            SetCurrentScreenRows(ScreenRows);
            const int edge = RowEdge(y);
            const Point cell = PixelToCell(Point{0, y});
            SetCurrentScreenRows(rows);
            ASSERT_EQ(RowEdge(y), edge) << y;
            ASSERT_EQ(PixelToCell(Point{0, y}), cell) << y;
        }
        // Includes row == rows, the bottom edge of the last row, which is an edge but not a row.
        for (int row = 0; row <= rows; ++row)
            EXPECT_EQ(RowEdge(RowEdgePixel(row)), row) << row;
        for (int y = 0; y < rows; ++y)
            EXPECT_EQ(PixelToCell(CellCentre(Point{0, y})), (Point{0, y}));
    }
    // A height below the minimum is raised to 24 rows, not refused. It also takes the screen back
    // from 61 rows.
    ResizeCellScreen(system, 10);
    EXPECT_EQ(CurrentScreenRows(), ScreenRows);
}

// Through any series of heights, each full-screen template's controls stay apart and between
// the bars, only its lists and multi-line boxes change their height, the controls at its
// bottom keep their distance from the menu bar, and 24 rows give back the template's layout.
TEST_F(LayoutTest, ATallerScreenGrowsTheListsAndBoxesAndGivesTheRowsBack) {
    for (const Case& c : Templates) {
        SCOPED_TRACE(c.id);
        const WindowHandle dialog = CreateDialogFromTemplate(nullptr, &c.dialog, nullptr, Quiet, 0);
        ASSERT_TRUE(dialog);
        auto cellsOf = [](WindowHandle window) {
            Rect pixels;
            WindowRect(window, &pixels);
            return PixelsToCells(pixels);
        };
        // Walks the children anew at each call, so the result is the layout at that moment and can
        // be compared with an earlier one.
        auto items = [&] {
            std::vector<Rect> cells;
            for (WindowHandle item = GetWindow(dialog, Relation::Child); item;
                 item = GetWindow(item, Relation::Next))
                cells.push_back(cellsOf(item));
            return cells;
        };
        auto lowest = [](const std::vector<Rect>& cells) {
            int bottom = 0;
            for (const Rect& r : cells)
                bottom = std::max(bottom, r.bottom);
            return bottom;
        };
        // All but the About box are shown between the bars, as the shell places them.
        const bool full = c.id != 105;
        if (full)
            PlaceWindow(dialog, nullptr, 0, ClientTopPixel, ScreenWidthPixels,
                        ClientBottomPixel - ClientTopPixel,
                        PositionFlag::NoZOrder | PositionFlag::NoActivate);
        // Taken at 24 rows, after the dialog has been placed. Every later height is compared with
        // this and not with the step before, so a small error that builds up over several resizes
        // would show.
        const std::vector<Rect> base = items();
        // Goes up and down, with 24 in the middle, so both growing and shrinking are tried from
        // different starting heights.
        for (int rows : {40, 25, 61, 30, 24, 31}) {
            SCOPED_TRACE(rows);
            ResizeCellScreen(system, rows);
            const std::vector<Rect> now = items();
            ASSERT_EQ(now.size(), base.size());
            if (!full) {
                EXPECT_EQ(now, base);
                continue;
            }
            EXPECT_EQ(cellsOf(dialog), (Rect{0, 1, 80, rows - 1}));
            // At 40 rows the lowest control must end exactly 16 rows further down, and at 24 rows
            // where it began.
            EXPECT_EQ(lowest(now) - lowest(base), rows - 24);
            for (size_t i = 0; i < now.size(); ++i) {
                const DialogItemTemplate& t = c.dialog.items[i];
                // Mirrors the growsWithScreen functions registered by the fixture: lists always,
                // edit boxes only with several lines.
                const bool grows = std::u16string_view(t.className) == ControlClass::ListView ||
                                   (std::u16string_view(t.className) == ControlClass::Edit &&
                                    (t.style & EditBoxStyle::MultiLine));
                // Not strictly greater, because the extra rows may be too few to share: at 25 rows
                // the two stacked lists of template 107 have one new row between them.
                if (grows)
                    EXPECT_GE(now[i].Height(), base[i].Height()) << i;
                else
                    EXPECT_EQ(now[i].Height(), base[i].Height()) << i;
                // Only the height of the screen changes, so columns must stay as they were.
                EXPECT_EQ(now[i].left, base[i].left) << i;
                EXPECT_EQ(now[i].right, base[i].right) << i;
                EXPECT_GE(now[i].top, 1) << i;
                EXPECT_LE(now[i].bottom, rows - 1) << i;
                for (size_t j = 0; j < i; ++j)
                    EXPECT_TRUE(now[i].right <= now[j].left || now[j].right <= now[i].left ||
                                now[i].bottom <= now[j].top || now[j].bottom <= now[i].top)
                        << "item " << i << " overlaps item " << j;
            }
        }
        // The last height tried was 31, so this step takes seven rows away again. It also restores
        // the 24 rows at which the next template's base layout has to be taken.
        ResizeCellScreen(system, 24);
        EXPECT_EQ(items(), base);
        DestroyWindow(dialog);
    }
}
