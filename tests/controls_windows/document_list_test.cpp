/*
 * Tests a list of course files against a real temporary folder: which files it lists, how it
 * orders and sizes them, when it reads the folder again and what it reports when one is chosen.
 * The fixture makes the folder and a frame window; a test writes files, calls Create and reads the
 * rows back from the screen through Names. Notifications reach the recorder through the frame's
 * procedure. Changes on disk show after Pump has run or after a Refresh message, so the order of
 * writes, Pump and Names matters.
 */
#include "fixture.h"

#include "platform/core/default_proc.h"
#include "platform/core/window_class.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

namespace fs = std::filesystem;

// Label and pattern are separated by a null, and the literal's own terminator supplies the second
// null at the end.
constexpr char16_t Filter[] = u"Course Files\0*.vkc\0";

// Widens byte by byte, so it gives the right text for ASCII paths only.
std::u16string Wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// The frame records the notifications of its document list.
LResult FrameProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    if (message == Msg::Notify)
        return test::RecordingDialogProc(window, message, wParam, lParam);
    return DefaultWindowProcedure(window, message, wParam, lParam);
}
constexpr char16_t FrameClass[] = u"TestFrame";

class DocumentListTest : public test::ControlsTest {
public:
    DocumentListTest() {
        // mkdtemp, not a name from an address: tests run in parallel processes whose fixtures
        // may sit at the same address.
        std::string pattern = (fs::temp_directory_path() / "varnok-doclist-XXXXXX").string();
        // mkdtemp replaces the X's in place, which is why the pattern is a writable string.
        if (mkdtemp(pattern.data()) != nullptr)
            root = pattern;
        WindowClass info;
        info.procedure = FrameProc;
        info.className = FrameClass;
        RegisterClass(&info);
        frame = MakeWindow(0, FrameClass, u"Varnok", Style::Popup | Style::Visible, 0, 26, 240, 268,
                           nullptr, nullptr, nullptr, nullptr);
    }
    ~DocumentListTest() override {
        // The frame goes first and takes its child list along, so no list is left when the folder
        // is deleted.
        DestroyWindow(frame);
        fs::remove_all(root);
    }
    // Creates missing parent folders and replaces a file that already exists.
    void Write(const std::string& relative, size_t bytes = 10) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << std::string(bytes, 'x');
    }
    // The size can be set to a wrong value to test the record check. The path is kept in a member
    // because the record holds just a pointer to it, which then stays good after this returns.
    WindowHandle Create(uint32_t size = DocListCreateRecordSize) {
        folder = Wide(root.string());
        DocListCreateRecord record;
        record.size = size;
        record.parent = frame;
        record.folder = folder.c_str();
        record.filter = Filter;
        record.filterIndex = 0;
        record.controlId = 9292;
        record.flags = 0x50000000;
        list = CreateDocumentList(&record);
        return list;
    }
    // The name column of the listed rows, as shown.
    std::vector<std::string> Names() {
        system.UpdateScreen();
        std::vector<std::string> names;
        // Row 0 of the list is the column heading. A title takes one more line, so the names start
        // at row 1 without a title and at row 2 with one.
        const Point first = CellOf(list, 0, 1 + (WindowTextLength(list) > 0));
        for (int y = first.y; y < 23; ++y) {
            std::string name = Cells(Point{first.x, y}, 20);
            // For a blank row the search returns npos, and npos + 1 wraps to 0, so the whole
            // string is erased and the loop ends there.
            name.erase(name.find_last_not_of(' ') + 1);
            if (name.empty())
                break;
            names.push_back(name);
        }
        return names;
    }

    fs::path root;
    std::u16string folder;
    WindowHandle frame = nullptr;
    WindowHandle list = nullptr;
};

TEST_F(DocumentListTest, CreationChecksTheRecord) {
    struct Case {
        uint32_t size;
        bool made;
    };
    // 24 is accepted as well as the full size of the record, while 20 and 0 are refused.
    for (const Case c : {Case{24, true}, Case{sizeof(DocListCreateRecord), true}, Case{20, false},
                         Case{0, false}}) {
        const WindowHandle made = Create(c.size);
        EXPECT_EQ(made != nullptr, c.made) << c.size;
        if (made) {
            EXPECT_EQ(GetParent(made), frame);
            EXPECT_EQ(ControlId(made), 9292);
            EXPECT_TRUE(IsWindowVisible(made)) << "the flags are its style";
            DestroyWindow(made);
        }
    }
    EXPECT_EQ(CreateDocumentList(nullptr), nullptr);
}

TEST_F(DocumentListTest, ListsCourseFilesHereAndOneLevelDownAndRefreshes) {
    // One file for each rule: the extension matches in either case, other extensions and dot files
    // are left out, and a subfolder is read but not the folder below it. The order ignores case
    // and mixes in the subfolder's files by name.
    Write("Verbs.vkc");
    Write("animals.VKC", 3000);
    Write("notes.txt");
    Write(".hidden.vkc");
    Write("french/Colours.vkc");
    Write("french/deeper/Too deep.vkc");
    Create();
    EXPECT_EQ(Names(), (std::vector<std::string>{"animals", "Colours", "Verbs"}));
    system.UpdateScreen();
    const Point row = CellOf(list, 0, 2);
    const std::string line = Cells(row, 80);
    EXPECT_NE(line.find("french"), std::string::npos) << line;
    EXPECT_EQ(line.find("Colours"), 0u);
    const Point first = CellOf(list, 0, 1);
    // 3000 / 1024 is 2.93, shown as 2.9.
    EXPECT_NE(Cells(first, 80).find("2.9 KB"), std::string::npos) << "the size column";
    EXPECT_EQ(Cells(CellOf(list, 0, 0), 80).substr(0, 4), "Name");

    Write("Another.vkc");
    // Pump has not run since the write, so the list has had no chance to notice the new file.
    EXPECT_EQ(Names().size(), 3u) << "read again only when asked";
    SendMessage(list, DocListMsg::Refresh, 0, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"animals", "Another", "Colours", "Verbs"}));

    SetWindowText(list, u"Varnok");
    system.UpdateScreen();
    EXPECT_EQ(Cells(CellOf(list, 0, 0), 6), "Varnok") << "the title line";
    EXPECT_EQ(Names().size(), 4u);
}

TEST_F(DocumentListTest, ListOfAHiddenFrameHasTheKeysOnceTheFrameIsShown) {
    ShowWindow(frame, ShowCommand::Hide);
    // With the first frame hidden, this window becomes the active one, which shows whether
    // creating the list takes that away.
    const WindowHandle other = MakeWindow(0, FrameClass, u"Other", Style::Popup | Style::Visible, 0,
                                          26, 240, 268, nullptr, nullptr, nullptr, nullptr);
    Create();
    EXPECT_EQ(ActiveWindow(), other) << "creating the list activates nothing";
    ShowWindow(frame, ShowCommand::Show);
    EXPECT_EQ(GetFocus(), list);
    DestroyWindow(other);
}

TEST_F(DocumentListTest, EmptyFolderShowsHowToStart) {
    Create();
    system.UpdateScreen();
    const std::string line = Cells(CellOf(list, 1, 2), 60);
    EXPECT_EQ(line.substr(0, 50), "No course files here yet. Choose New to start one.");
}

TEST_F(DocumentListTest, ChoosingSendsThePathInTheNotification) {
    Write("a.vkc");
    Write("b.vkc");
    Write("sub/c.vkc");
    Create();
    EXPECT_EQ(GetFocus(), list) << "the list of the active window takes the keys";
    frontend.QueueKey(Key::Down);
    frontend.QueueKey(Key::Enter);
    Pump();
    // Row 3 of the list is the third file, since the heading is row 0. The row in the notification
    // counts files from 0, so it reads 2.
    const Point third = CellOf(list, 2, 3);
    frontend.QueueClick(third.x, third.y);
    Pump();
    const std::u16string base = Wide(root.string());
    constexpr int32_t Chosen = DocListNotify::DocumentChosen;
    EXPECT_TRUE(MatchesSequence(
        recorder.notices, {{.code = Chosen, .id = 9292, .row = 1, .text = base + u"/b.vkc"},
                           {.code = Chosen, .id = 9292, .row = 2, .text = base + u"/sub/c.vkc"}}));
}

// Another program adds course files: the list on screen shows them once the loop runs; a
// hidden list reads the folder when it is refreshed.
TEST_F(DocumentListTest, AChangeInTheFolderShowsWhileTheListIsOnScreen) {
    Write("a.vkc");
    Create();
    Write("sub/b.vkc");
    // Does not match the filter, so it must not add a row.
    Write("notes.txt");
    Pump();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));

    ShowWindow(frame, ShowCommand::Hide);
    Write("c.vkc");
    Pump();
    ShowWindow(frame, ShowCommand::Show);
    // Showing the frame again does not read the folder either; c.vkc appears only after the
    // Refresh below.
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"})) << "a hidden list reads nothing";
    SendMessage(list, DocListMsg::Refresh, 0, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));

    // A course saved by renaming a new file over it keeps its row, with the new size, and
    // stays selected while rows come and go around it.
    frontend.QueueKey(Key::Down);
    frontend.QueueKey(Key::Down);
    // Two Downs from the first row put the selection on c, the third.
    Pump();
    // The temporary name starts with a dot and ends in .tmp, so it is no course file until the
    // rename replaces c.vkc.
    Write(".c.vkc.tmp", 2048);
    fs::rename(root / ".c.vkc.tmp", root / "c.vkc");
    Write("Aa.vkc");
    fs::remove(root / "sub" / "b.vkc");
    Pump();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "Aa", "c"}));
    const Point row = CellOf(list, 0, 3);
    EXPECT_NE(Cells(row, 80).find("2.0 KB"), std::string::npos) << Cells(row, 80);
    frontend.QueueKey(Key::Enter);
    Pump();
    ASSERT_FALSE(recorder.notices.empty());
    // The path proves that the selection stayed with the file through the replacement and the
    // changed rows.
    EXPECT_EQ(recorder.notices.back().text, Wide((root / "c.vkc").string()));
}

TEST_F(DocumentListTest, SizesAreRoundedToTheNearestTenthOfTheirUnit) {
    struct Case {
        uintmax_t bytes;
        const char* shown;
    };
    // The pairs sit on either side of a rounding edge: 1075 / 1024 is 1.0498 and gives 1.0, 1076 /
    // 1024 is 1.0508 and gives 1.1. In the last case 600 MB is 0.586 GB, so 5.586 becomes 5.6.
    const Case cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1075, "1.0 KB"},
        {1076, "1.1 KB"},
        {1024 * 1024 - 52, "1023.9 KB"},
        {1024 * 1024 - 51, "1.0 MB"}, // 1023.95 KB rounds up to the next unit
        {5ull * 1024 * 1024 * 1024 + 600ull * 1024 * 1024, "5.6 GB"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The names f0 to f7 sort in table order, so case i is on row 1 + i; a tenth case would be
        // the last to fit this scheme.
        const fs::path file = root / ("f" + std::to_string(i) + ".vkc");
        std::ofstream(file).close();
        fs::resize_file(file, cases[i].bytes); // sparse: no disk space used
    }
    Create();
    system.UpdateScreen();
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string line = Cells(CellOf(list, 0, 1 + static_cast<int>(i)), 80);
        line.erase(line.find_last_not_of(' ') + 1);
        const std::string shown = cases[i].shown;
        // Compares the end of the line with a space in front, so that "0 B" cannot match the tail
        // of "10 B". The min keeps the start from going below zero when the line is shorter than
        // the expected text.
        EXPECT_EQ(line.substr(line.size() - std::min(line.size(), shown.size() + 1)), " " + shown)
            << cases[i].bytes;
    }
}

} // namespace
