/*
 * Fills one dialog with a drop-down list, a disabled and an editable text box and a report list,
 * adds a document list over a temporary folder, and compares the whole 80 by 24 screen with
 * expected text. The files, their times and the time zone are set before the document list is
 * created, so the dates and sizes it shows are known. Typed input is queued for the focused box
 * and handled by the pump, after which the screen is read. Rows are compared as text first; single
 * cells are then checked for attributes and colour, which the text cannot carry.
 */
#include "fixture.h"

#include "platform/controls/cell_place.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

constexpr uint32_t Visible = Style::Visible | Style::TabStop;
// ShowSelectionAlways matters here: the focus is in the edit box at the end, and the selected row
// must still be marked.
constexpr uint32_t ListStyle = Visible | Style::Border | ListViewStyle::Report |
                               ListViewStyle::SingleSelection | ListViewStyle::ShowSelectionAlways;

// Each entry gives class, id, text, x, y, width, height and style. The y values 5, 21, 48 and 75
// come out at screen rows 2, 4, 7 and 11.
const DialogItemTemplate Items[] = {
    {ControlClass::ComboBox, 1056, nullptr, 43, 5, 73, 63,
     Visible | Style::VScroll | ComboBoxStyle::DropDownList},
    {ControlClass::Edit, 1007, nullptr, 5, 21, 150, 24,
     Visible | Style::Border | EditBoxStyle::MultiLine | Style::Disabled},
    {ControlClass::Edit, 1016, nullptr, 5, 48, 150, 24,
     Visible | Style::Border | EditBoxStyle::MultiLine | EditBoxStyle::AutoVScroll |
         EditBoxStyle::AutoHScroll | EditBoxStyle::WantReturn},
    {ControlClass::ListView, 1002, nullptr, 4, 75, 152, 40, ListStyle},
};

class ScreenTest : public test::ControlsTest {};

TEST_F(ScreenTest, OneDialogWithAllFourAt80By24) {
    namespace fs = std::filesystem;
    // mkdtemp writes the folder's real name over the X's, so the pattern has to be a writable
    // string and is read again afterwards.
    std::string pattern = (fs::temp_directory_path() / "varnok-screen-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    fs::create_directories(root / "french");
    std::ofstream(root / "Verbs.vkc") << "x";
    // The two sizes cover both units of the Size column: 2048 bytes show as "2.0 KB", the single
    // byte above as "1 B".
    std::ofstream(root / "french" / "Colours.vkc") << std::string(2048, 'x');
    // Dates shown in a fixed zone from a fixed time.
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the changed TZ; setting the variable alone need not affect local
    // time conversions.
    tzset();
    const std::chrono::sys_seconds sys = std::chrono::sys_days{std::chrono::year{2026} / 1 / 2} +
                                         std::chrono::hours{3} + std::chrono::minutes{4};
    // File times use a clock of their own, so the system time is converted before it can be given
    // to last_write_time.
    const auto when = std::chrono::file_clock::from_sys(sys);
    fs::last_write_time(root / "Verbs.vkc", when);
    fs::last_write_time(root / "french" / "Colours.vkc", when);

    Dialog(Items);
    for (const char16_t* name : {u"Lesson1", u"Verbs"})
        SendItemMessage(dialog, 1056, ComboMsg::AddString, 0, reinterpret_cast<LParam>(name));
    // The index counts from 0, so 1 picks "Verbs", the name expected on row 2.
    SendItemMessage(dialog, 1056, ComboMsg::SetCurrentSelection, 1, 0);
    SetItemText(dialog, 1007, u"Der Hund");
    const WindowHandle list = Item(1002);
    SendMessage(list, ListViewMsg::SetExtendedStyle, 0, ListViewExStyle::FullRowSelect);
    ListInsertColumn(list, 0, ListColumnAlign::Left, 87, u"A");
    ListInsertColumn(list, 1, ListColumnAlign::Left, 87, u"B");
    ListInsertColumn(list, 2, ListColumnAlign::Right, 31, u"R");
    const char16_t* rows[][3] = {{u"Dog", u"Der Hund", u"100"}, {u"Cat", u"Die Katze", u"0"}};
    for (int32_t r = 0; r < 2; ++r) {
        ListInsertRow(list, r, rows[r][0]);
        // Starts at 1 because inserting the row has already set the text of column 0.
        for (int32_t c = 1; c < 3; ++c)
            ListSetRowText(list, r, c, rows[r][c]);
    }
    ListSelectRow(list, 1);

    // A named string, so the pointer put in the record stays valid during the creation call.
    const std::u16string folder(root.u16string());
    DocListCreateRecord record;
    record.size = DocListCreateRecordSize;
    record.parent = dialog;
    record.folder = folder.c_str();
    // Two strings in one literal, each with its own \0; the literal's implicit terminator then
    // adds the empty string that ends the list.
    record.filter = u"Course Files\0*.vkc\0";
    record.controlId = 9292;
    record.flags = Style::Child | Style::Visible;
    const WindowHandle documents = CreateDocumentList(&record);
    ASSERT_TRUE(documents);
    SetWindowText(documents, u"Courses");
    // Client row 16 is screen row 17, since the dialog's title takes row 0; "Courses" is expected
    // there.
    const Rect place = ClientCellsToPixels(dialog, Rect{0, 16, 80, 22});
    MoveWindow(documents, place.left, place.top, place.Width(), place.Height(), true);

    // Must come before the pump, because typed keys go to the control with the focus. Enter then
    // breaks the line, giving rows 7 and 8.
    SetFocus(Item(1016));
    frontend.QueueText("Dog|Der Hund");
    frontend.QueueKey(Key::Enter);
    frontend.QueueText("Cat|Die Katze");
    Pump();
    // One string for each screen row, without trailing spaces. The document list shows the file
    // from the subfolder too, names it without its extension, and puts Colours before Verbs
    // although Verbs was made first.
    const std::vector<std::string> expected = {
        " Controls",
        "",
        "                     Verbs                               ▼",
        "",
        "  │Der Hund                                                                 │",
        "  │                                                                         │",
        "  │                                                                         │",
        "  │Dog|Der Hund                                                             │",
        "  │Cat|Die Katze                                                            │",
        "  │                                                                         │",
        "  │                                                                         │",
        "  │A                            B                                    R       │",
        "  │Dog                          Der Hund                           100       │",
        "  │Cat                          Die Katze                            0       │",
        "  │                                                                          │",
        "  │                                                                          │",
        "",
        "Courses",
        "Name                               Folder            Date                  Size",
        "Colours                            french            2026-01-02 03:04    2.0 KB",
        "Verbs                                                2026-01-02 03:04       1 B",
        "",
        "",
        "",
    };
    const std::vector<std::string> lines = ScreenLines(system.Screen());
    // Fatal on a mismatch, because the loop indexes both vectors with the same row.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t row = 0; row < lines.size(); ++row) {
        std::string line = lines[row];
        // On a blank row the search returns npos, and npos + 1 wraps to 0, so the whole line is
        // erased and equals "".
        line.erase(line.find_last_not_of(' ') + 1);
        EXPECT_EQ(line, expected[row]) << "row " << row;
    }
    // The selected row of the list without the focus is underlined, the caret reversed; the
    // disabled box is grey.
    const CellGrid& grid = system.Screen();
    // At takes column, then row. Column 2 is the border stroke, so column 3 is the first letter:
    // the C of "Cat", the row selected above.
    EXPECT_NE(grid.At(3, 13).attrs & AttrUnderline, 0);
    EXPECT_EQ(grid.At(3, 12).attrs & AttrReverse, 0);
    // "Cat|Die Katze" has 13 characters in columns 3 to 15, which leaves the caret at column 16.
    EXPECT_NE(grid.At(16, 8).attrs & AttrReverse, 0) << "the caret after the typed text";
    EXPECT_EQ(grid.At(3, 4).fg, (Rgb{128, 128, 128}));
    fs::remove_all(root);
}

} // namespace
