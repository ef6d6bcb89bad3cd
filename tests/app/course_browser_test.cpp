/*
 * Checks how the course browser builds its windows, lists course files and passes on what the user
 * does. Each test works in a temporary folder that starts with one course file and one other file,
 * because the list reads the working folder. A stub stands in for the page: whatever the browser
 * forwards becomes a line in the shared event log. Tests that read the log clear it just before
 * the step they measure and then compare it whole, so an extra event fails them too. The windows
 * exist only after CreateAndShow.
 */
#include "tests/framework/framework_support.h"

#include "app/course_browser.h"
#include "platform/controls/document_list_records.h"
#include "platform/core/focus.h"
#include "platform/core/styles.h"
#include "platform/dialogs/dialogs.h"
#include "resources/menu_ids.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace platform;
using fwtest::Events;

namespace {

using Log = std::vector<std::string>;

// The literal's own terminator follows the written NUL, so the label and pattern pair ends in two
// NULs.
constexpr char16_t Filter[] = u"Course Files\0*.vkc\0";

// What the page stub logs for a command.
std::string PageCommand(uint16_t id, uint16_t code) {
    return "page OnCommand " + std::to_string(id) + " " + std::to_string(code);
}

// Stands in for the learning page: logs what the browser passes on.
class PageStub : public Wnd {
public:
    // The header is read as a DocChosenRecord only for DocumentChosenCode; any other code logs an
    // empty name. Only the file name is logged, since the temporary folder differs from run to
    // run. The narrowing to char suits the ASCII names used here.
    LResult OnNotify(int32_t code, void* header, bool*) override {
        std::string path;
        if (code == DocumentChosenCode)
            for (const char16_t* p = static_cast<DocChosenRecord*>(header)->path; *p; ++p)
                path += static_cast<char>(*p);
        Events().push_back("page OnNotify " + std::to_string(code) + " " +
                           std::filesystem::path(path).filename().string());
        return 0;
    }
    // Answers 9, so a test that gets 0 from the frame knows that the page's own result was not
    // handed through.
    LResult OnCommand(uint16_t id, uint16_t code, WindowHandle, bool* handled) override {
        Events().push_back("page OnCommand " + std::to_string(id) + " " + std::to_string(code));
        *handled = true;
        return 9;
    }
};

// The browser lists the working folder, so each test works in a folder of its own.
class CourseBrowserTest : public fwtest::FrameworkTest {
protected:
    CourseBrowserTest() {
        old_ = std::filesystem::current_path();
        // mkdtemp, not a name from an address: tests run in parallel processes whose fixtures
        // may sit at the same address.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "framework-browser-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in pattern itself, so pattern is then the
        // folder's path. If it fails, folder_ stays empty and the change of folder below throws
        // before a file is made.
        if (mkdtemp(pattern.data()) != nullptr)
            folder_ = pattern;
        std::filesystem::current_path(folder_);
        Touch("alpha.vkc");
        Touch("notes.txt");
    }
    ~CourseBrowserTest() override {
        // The working folder is left before it is removed. The error code overload keeps a failed
        // removal from throwing out of the destructor.
        std::filesystem::current_path(old_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // The temporary stream is closed at the end of the statement, so the file is on disk when this
    // returns.
    void Touch(const std::string& name) { std::ofstream(folder_ / name) << "x"; }
    // Whether a row of the list starts with the document's name (shown without extension).
    bool Listed(const std::string& name) {
        system.UpdateScreen();
        // The newline put in front lets the first row match like the others, and the space after
        // the name keeps "alpha" from matching a longer name such as "alphabet".
        return ("\n" + ScreenText(system.Screen())).find("\n" + name + " ") != std::string::npos;
    }

    CourseBrowser browser;
    PageStub page;

private:
    std::filesystem::path old_;
    std::filesystem::path folder_;
};

TEST_F(CourseBrowserTest, NothingExistsBeforeTheFirstShow) {
    EXPECT_EQ(browser.handle, nullptr);
    EXPECT_EQ(browser.frame.handle, nullptr);
    EXPECT_EQ(browser.menuBar, nullptr);
    EXPECT_EQ(browser.notifyTarget, nullptr);
    EXPECT_EQ(browser.frame.commandTarget, nullptr);
    browser.SetVisible(true); // acts on no window
    EXPECT_EQ(browser.GetHandle(), nullptr);
}

TEST_F(CourseBrowserTest, CreateAndShowBuildsOnce) {
    browser.CreateAndShow(&page, fwtest::TestMenuBar, Filter);
    const WindowHandle frame = browser.frame.GetHandle();
    const WindowHandle list = browser.GetHandle();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(list, nullptr);

    // The frame: between the two bars, titled, clip-children plus the extra bit, shown, active,
    // with the done button and the menu bar.
    Rect r;
    WindowRect(frame, &r);
    EXPECT_EQ(r, (Rect{0, 26, 240, 294}));
    char16_t text[32];
    GetWindowText(frame, text, 32);
    EXPECT_EQ(std::u16string(text), u"Varnok");
    const auto style = static_cast<uint32_t>(GetWindowSlot(frame, WindowLong::Style));
    // Comparing with the whole mask demands both bits; a test for nonzero would pass with just
    // one. Other style bits are left open.
    EXPECT_EQ(style & 0x02010000u, 0x02010000u);
    EXPECT_EQ(GetParent(frame), nullptr);
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_EQ(ActiveWindow(), frame);
    EXPECT_TRUE(fwtest::ShellView::HasDoneButton(frame));
    EXPECT_NE(browser.menuBar, nullptr);
    EXPECT_EQ(fwtest::ShellView::MenuBarsOf(frame), std::vector<size_t>{1});
    EXPECT_EQ(browser.frame.previousProc, nullptr);
    EXPECT_EQ(browser.frame.commandTarget, &page);

    // The list: the frame's child 9292, carrying the browser object, titled, course files only.
    EXPECT_EQ(GetParent(list), frame);
    EXPECT_EQ(ControlId(list), 9292);
    EXPECT_EQ(reinterpret_cast<Wnd*>(GetWindowSlot(list, WindowLong::UserData)), &browser);
    EXPECT_EQ(browser.previousProc, nullptr);
    EXPECT_EQ(browser.notifyTarget, &page);
    GetWindowText(list, text, 32);
    EXPECT_EQ(std::u16string(text), u"Varnok");
    EXPECT_TRUE(Listed("alpha"));
    EXPECT_FALSE(Listed("notes"));

    // A later call only retargets, shows and refreshes.
    PageStub other;
    Touch("beta.vkc");
    browser.CreateAndShow(&other, fwtest::TestMenuBar, Filter);
    EXPECT_EQ(browser.frame.GetHandle(), frame);
    EXPECT_EQ(browser.GetHandle(), list);
    EXPECT_EQ(browser.notifyTarget, &other);
    // Only the list's notifications move to the new page. The frame's commands still go to the
    // page of the first call.
    EXPECT_EQ(browser.frame.commandTarget, &page);
    EXPECT_EQ(fwtest::ShellView::MenuBarsOf(frame), std::vector<size_t>{1});
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(ActiveWindow(), frame);
    EXPECT_TRUE(Listed("beta"));
}

TEST_F(CourseBrowserTest, SetVisibleShowsHidesAndRefreshes) {
    browser.CreateAndShow(&page, fwtest::TestMenuBar, Filter);
    const WindowHandle frame = browser.frame.GetHandle();
    const WindowHandle list = browser.GetHandle();
    Touch("gamma.vkc");
    EXPECT_FALSE(Listed("gamma")); // the list reads the folder only when asked

    browser.SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(frame));
    EXPECT_FALSE(IsWindowVisible(list));
    // gamma.vkc was missing from the list above, so finding it after this call shows that the
    // folder was read again.
    browser.SetVisible(true);
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_TRUE(Listed("gamma"));
}

TEST_F(CourseBrowserTest, CommandsGoToThePageWithTheDoneButtonAsExit) {
    browser.CreateAndShow(&page, fwtest::TestMenuBar, Filter);
    const WindowHandle frame = browser.frame.GetHandle();
    // Only the done button's number is exchanged, for BrowserExitCommand, and its code stays as
    // sent, AlternateClickCode included. DialogCancelId goes through under its own number and is
    // not turned into an exit.
    const struct {
        uint16_t id;
        uint16_t code;
        std::string expected;
    } cases[] = {
        {CommandId::Done, 0, PageCommand(BrowserExitCommand, 0)},
        {fwtest::GoCommand, 0, PageCommand(fwtest::GoCommand, 0)},
        {DialogCancelId, 0, PageCommand(DialogCancelId, 0)},
        {CommandId::Done, AlternateClickCode, PageCommand(BrowserExitCommand, AlternateClickCode)},
    };
    for (const auto& c : cases) {
        Events().clear();
        // Handled by the page: the frame's procedure answers 0.
        EXPECT_EQ(SendMessage(frame, Msg::Command, MakeWParam(c.id, c.code), 0), 0);
        EXPECT_EQ(Events(), Log{c.expected});
    }
}

TEST_F(CourseBrowserTest, TheUserReachesThePage) {
    // Made before the browser is shown, so that the list has a second row for the Down key to
    // reach.
    Touch("beta.vkc");
    browser.CreateAndShow(&page, fwtest::TestMenuBar, Filter);
    SetFocus(browser.GetHandle());
    Events().clear();
    // Enter on the first row chooses it; F2 is the done button; F10 and Enter press "Go".
    frontend.QueueKey(Key::Enter);
    frontend.QueueKey(Key::Down);
    frontend.QueueKey(Key::Enter);
    frontend.QueueKey(Key::F2);
    frontend.QueueKey(Key::F10);
    frontend.QueueKey(Key::Enter);
    // Queued last, so the keys before it are handled before the loop is told to end.
    frontend.QueueStep([] { PostQuit(0); });
    app.Run();
    EXPECT_EQ(Events(),
              (Log{"page OnNotify 11000 alpha.vkc", "page OnNotify 11000 beta.vkc",
                   PageCommand(BrowserExitCommand, 0), PageCommand(fwtest::GoCommand, 0)}));
}

TEST_F(CourseBrowserTest, OnlyTheDocumentChoiceIsForwarded) {
    browser.CreateAndShow(&page, fwtest::TestMenuBar, Filter);
    const WindowHandle frame = browser.frame.GetHandle();
    const WindowHandle list = browser.GetHandle();
    const struct {
        int32_t code;
        Log expected;
    } cases[] = {
        {11000, {"page OnNotify 11000 x.vkc"}},
        {-101, {}},
    };
    // The record holds only a pointer to these characters, so the string has to outlive the
    // messages sent below.
    const std::u16string path = u"/somewhere/x.vkc";
    for (const auto& c : cases) {
        DocChosenRecord record;
        record.header = {list, 9292, c.code};
        record.path = path.c_str();
        Events().clear();
        // The frame answers 0 whether or not the page was told, so the log is what tells the two
        // cases apart.
        EXPECT_EQ(SendMessage(frame, Msg::Notify, 9292, reinterpret_cast<LParam>(&record)), 0);
        EXPECT_EQ(Events(), c.expected);
    }
    // The browser's own answer: 0, and handled only for the choice.
    DocChosenRecord record;
    // Calling the browser directly exposes the handled flag, which SendMessage does not return. It
    // starts false and must stay so for -101.
    record.header = {list, 9292, -101};
    bool handled = false;
    EXPECT_EQ(browser.OnNotify(-101, &record, &handled), 0);
    EXPECT_FALSE(handled);
    record.header.code = 11000;
    record.path = path.c_str();
    EXPECT_EQ(browser.OnNotify(11000, &record, &handled), 0);
    EXPECT_TRUE(handled);
}

TEST_F(CourseBrowserTest, DestroyingTheBrowserRemovesItsWindows) {
    WindowHandle frame = nullptr;
    WindowHandle list = nullptr;
    {
        // A browser of its own in an inner block, so that its destructor runs before the checks.
        // The handles are copied out because the object is gone by then.
        CourseBrowser local;
        local.CreateAndShow(&page, fwtest::TestMenuBar, Filter);
        frame = local.frame.GetHandle();
        list = local.GetHandle();
    }
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_FALSE(IsWindow(list));
}

} // namespace
