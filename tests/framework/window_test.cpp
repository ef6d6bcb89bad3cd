/*
 * Checks window objects through real windows: creation with the program's class or a named one,
 * answers to messages, notification routing, menu bars, fitting to the desktop and destruction.
 * Each test drives a fwtest::LoggingWindow, whose overridden calls show up as strings in the log
 * that Events() returns. Creation writes to that log too, so tests clear it just before the step
 * they judge. A window finds its object through the UserData slot, which several tests read or
 * fill directly.
 */
#include "framework_support.h"

#include "platform/core/styles.h"
#include "platform/dialogs/dialogs.h"

using namespace platform;
using fwtest::Events;
using fwtest::MatchesSequence;

namespace {

using Log = std::vector<std::string>;

class WindowTest : public fwtest::FrameworkTest {};

TEST_F(WindowTest, CreateWithTheProgramClass) {
    fwtest::LoggingWindow object;
    // Set before Create, so that the messages sent during creation reach the log as well.
    object.logMessages = true;
    EXPECT_EQ(object.Create(0, nullptr, u"Frame", Style::Popup, 0, 26, 240, 268, nullptr, nullptr),
              1);
    const WindowHandle window = object.GetHandle();
    ASSERT_NE(window, nullptr);
    // The window runs WindowProc from its class, so there is no older procedure to pass messages
    // on to.
    EXPECT_EQ(object.previousProc, nullptr);
    EXPECT_EQ(reinterpret_cast<Wnd*>(GetWindowSlot(window, WindowLong::UserData)), &object);
    EXPECT_EQ(reinterpret_cast<WindowProcedure>(GetWindowSlot(window, WindowLong::Procedure)),
              &WindowProc);
    WindowClass info;
    ASSERT_TRUE(FindClassInfo(ProgramWindowClass, &info));
    EXPECT_EQ(info.background, 0x40000006u);
    EXPECT_EQ(info.style, 0u);
    EXPECT_EQ(info.windowExtra, 0);
    // The object was attached at the creation message, so it saw it; OnInitDialog came last.
    EXPECT_TRUE(MatchesSequence(Events(), {{"window PreCreateWindow"},
                                           {"window OnMessage 1"},
                                           {"window OnMessage 5", true}, // the size, if sent
                                           {"window OnInitDialog"}}));
}

TEST_F(WindowTest, CreateWithANamedClassSubclassesTheWindow) {
    fwtest::LoggingWindow object;
    object.handles = {Msg::User};
    // Create returns OnInitDialog's answer, so the 0 below comes with a live window. Only the
    // handle tells this apart from a failed creation.
    object.initAnswer = false;
    EXPECT_EQ(object.Create(0, fwtest::PlainClass, u"Plain", Style::Popup, 0, 0, 10, 10, nullptr,
                            nullptr),
              0); // OnInitDialog's answer
    const WindowHandle window = object.GetHandle();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(object.previousProc, &fwtest::PlainProc);
    EXPECT_EQ(reinterpret_cast<Wnd*>(GetWindowSlot(window, WindowLong::UserData)), &object);

    // Handled: 0 whatever the handler answered, and the old procedure never sees it.
    object.messageAnswer = 31;
    Events().clear();
    EXPECT_EQ(SendMessage(window, Msg::User, 1, 0), 0);
    EXPECT_TRUE(Events().empty());
    // Left alone: the old procedure runs and its answer comes back.
    EXPECT_EQ(SendMessage(window, Msg::User + 1, 0, 0), 55);
    // With no message handled any more, the same Msg::User now falls through to PlainProc, which
    // logs its first parameter: 2 gives "plain 2".
    object.handles.clear();
    EXPECT_EQ(SendMessage(window, Msg::User, 2, 0), 0);
    EXPECT_EQ(Events(), Log{"plain 2"});

    // Message 2 does not detach a window object.
    DestroyWindow(window);
    // The field keeps the handle of the destroyed window while GetHandle answers null for it, so
    // the field alone does not show whether the window lives.
    EXPECT_EQ(object.handle, window);
    EXPECT_EQ(object.GetHandle(), nullptr);
}

TEST_F(WindowTest, NamingTheProgramClassDoesNotLoop) {
    fwtest::LoggingWindow object;
    EXPECT_EQ(object.Create(0, ProgramWindowClass, u"Frame", Style::Popup, 0, 26, 240, 268, nullptr,
                            nullptr),
              1);
    // The class's own procedure is WindowProc already. Kept as the previous procedure, it would
    // make WindowProc call itself for every message the object leaves alone, such as the one sent
    // below.
    EXPECT_EQ(object.previousProc, nullptr);
    EXPECT_EQ(SendMessage(object.GetHandle(), Msg::User + 1, 0, 0), 0);
}

TEST_F(WindowTest, NoWindowNoInitialisation) {
    // In the first case PreCreateWindow refuses the window; in the second it agrees but the class
    // is not registered. Either way the log ends before OnInitDialog, as there is no window to
    // initialise.
    const struct {
        bool allow;
        const char16_t* className;
    } cases[] = {{false, nullptr}, {true, u"NoSuchClass"}};
    for (const auto& c : cases) {
        fwtest::LoggingWindow object;
        object.allowCreate = c.allow;
        Events().clear();
        EXPECT_EQ(object.Create(0, c.className, u"x", Style::Popup, 0, 0, 10, 10, nullptr, nullptr),
                  0);
        EXPECT_EQ(object.handle, nullptr);
        EXPECT_EQ(Events(), Log{"window PreCreateWindow"});
    }
}

TEST_F(WindowTest, CommandsAndHandledResults) {
    fwtest::LoggingWindow object;
    object.Create(0, nullptr, u"Frame", Style::Popup, 0, 26, 240, 268, nullptr, nullptr);
    const WindowHandle window = object.GetHandle();
    Events().clear();
    // One parameter packs the id 40015 and the code 4096; OnCommand receives them apart.
    SendMessage(window, Msg::Command, MakeWParam(40015, 4096), 0);
    EXPECT_EQ(Events(), Log{"window OnCommand 40015 4096"});
    // From here the object handles both messages itself, and its answer 1234 must not come back to
    // the sender.
    object.handles = {Msg::Command, Msg::CtlColorStatic};
    object.messageAnswer = 1234;
    EXPECT_EQ(SendMessage(window, Msg::Command, MakeWParam(1, 0), 0), 0);
    // A window passes no handler answer on, not even a colour.
    EXPECT_EQ(SendMessage(window, Msg::CtlColorStatic, 0, 0), 0);
}

TEST_F(WindowTest, NotificationRouting) {
    fwtest::LoggingWindow frame("frame");
    frame.Create(0, nullptr, u"Frame", Style::Popup, 0, 26, 240, 268, nullptr, nullptr);
    const WindowHandle parent = frame.GetHandle();
    // Made directly, not by a window object, so nothing ties the child to an object yet. For a
    // child window the menu argument carries its id, here 5.
    const WindowHandle withObject =
        MakeWindow(0, fwtest::PlainClass, u"", Style::Child, 0, 0, 10, 10, parent,
                   reinterpret_cast<MenuHandle>(uintptr_t{5}), nullptr, nullptr);
    const WindowHandle plain =
        MakeWindow(0, fwtest::PlainClass, u"", Style::Child, 0, 0, 10, 10, parent,
                   reinterpret_cast<MenuHandle>(uintptr_t{6}), nullptr, nullptr);
    fwtest::LoggingWindow attached("control");
    // The slot is read back as a Wnd*, so the pointer is converted to Wnd* before it becomes a
    // number. This child gets an object; the one with id 6 stays without.
    SetWindowSlot(withObject, WindowLong::UserData,
                  reinterpret_cast<LParam>(static_cast<Wnd*>(&attached)));

    // The parent receives the message, but the object of the source window gets the OnNotify call.
    // A source without an object, or no source at all, leaves the log empty, so the frame does not
    // answer in its place.
    const struct {
        WindowHandle source;
        Log expected;
    } cases[] = {
        {withObject, {"control OnNotify 11000"}},
        {plain, {}},
        {nullptr, {}},
    };
    for (const auto& c : cases) {
        Events().clear();
        Notify(parent, c.source, 11000);
        EXPECT_EQ(Events(), c.expected);
    }
}

TEST_F(WindowTest, DestructorDestroysTheWindow) {
    // Kept outside the inner scope, since the object that knew the handle is gone when it is
    // tested.
    WindowHandle window = nullptr;
    {
        fwtest::LoggingWindow object;
        object.Create(0, nullptr, u"Frame", Style::Popup, 0, 26, 240, 268, nullptr, nullptr);
        window = object.GetHandle();
        ASSERT_TRUE(IsWindow(window));
    }
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowTest, MenuBarRequestAndMenu) {
    fwtest::LoggingWindow object;
    object.Create(0, nullptr, u"Frame", Style::Popup, 0, 26, 240, 268, nullptr, nullptr);
    // The bar's parent is the given window, else the object's own.
    const WindowHandle bar = object.CreateMenuBar(fwtest::TestMenuBar, 0, 0, nullptr);
    EXPECT_NE(bar, nullptr);
    EXPECT_EQ(object.menuBar, nullptr); // not kept by the call
    EXPECT_EQ(fwtest::ShellView::MenuBarsOf(object.GetHandle()), std::vector<size_t>{1});
    fwtest::LoggingWindow other("other");
    other.Create(0, nullptr, u"Other", Style::Popup, 0, 26, 240, 268, nullptr, nullptr);
    // Resource 0 still makes a bar, unlike the id 999 below, which names no resource and gives
    // null.
    EXPECT_NE(object.CreateMenuBar(0, 0, 0, other.GetHandle()), nullptr);
    EXPECT_EQ(fwtest::ShellView::MenuBarsOf(other.GetHandle()), std::vector<size_t>{0});
    EXPECT_EQ(object.CreateMenuBar(999, 0, 0, nullptr), nullptr); // no such resource

    // The bar answers 1426 with its live menu.
    object.menuBar = bar;
    const MenuHandle menu = object.GetMenuBarMenu();
    EXPECT_NE(menu, nullptr);
    EXPECT_EQ(fwtest::ShellView::BarOfMenu(menu), bar);
    object.menuBar = nullptr;
    EXPECT_EQ(object.GetMenuBarMenu(), nullptr);
}

TEST_F(WindowTest, FitToDesktop) {
    // Without a panel the desktop is 294 high, and a bar of 26 leaves 268. With the panel up the
    // height is 188 and nothing is taken off for the bar.
    const struct {
        bool panelUp;
        bool withBar;
        int32_t width;
        int32_t height;
    } cases[] = {
        {false, true, 240, 294 - 26}, // the bar stands inside the visible desktop
        {false, false, 240, 294},
        {true, true, 240, 188}, // a docked panel already ends the desktop above the bar
    };
    for (const auto& c : cases) {
        fwtest::LoggingWindow object;
        object.Create(0, nullptr, u"Page", Style::Popup, 5, 40, 100, 100, nullptr, nullptr);
        if (c.withBar)
            object.menuBar = object.CreateMenuBar(fwtest::TestMenuBar, 0, 0, nullptr);
        // Set in every round, also to false, so that no row depends on the one before it.
        fwtest::ShellView::SetInputPanel(c.panelUp);
        object.FitToDesktop();
        Rect r;
        WindowRect(object.GetHandle(), &r);
        // Only the size changes. The first row keeps the corner 5, 40 and so ends at 245, 308.
        EXPECT_EQ(r, (Rect{5, 40, 5 + c.width, 40 + c.height})) << c.panelUp << c.withBar;
    }
}

} // namespace
