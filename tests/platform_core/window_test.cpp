#include "test_support.h"

#include "platform/core/caret.h"
#include "platform/core/focus.h"
#include "platform/core/navigation_bar.h"
#include "platform/core/paint.h"
#include "platform/core/virtual_keys.h"
#include "platform/core/window_cells.h"
#include "platform/device/device.h"
#include "platform/gdi/cell_drawing.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/render/geometry.h"

using namespace platform;
using test::Handler;
using test::Log;

class WindowTest : public test::WindowSystemTest {};

// SendMessage runs the window procedure at once, so b's reply arrives while a is still inside its
// handler; the message posted earlier waits until the loop dispatches it. The list therefore reads
// a begins, sent, a ends with 42, although the post came before the send.
TEST_F(WindowTest, SendRunsNestedAndPostWaitsForTheLoop) {
    const WindowHandle a = TopLevel();
    const WindowHandle b = TopLevel();
    std::vector<std::string> order;
    Handler() = [&](WindowHandle w, uint32_t m, WParam, LParam, LResult* r) {
        if (m == Msg::User && w == a) {
            order.push_back("a begins");
            PostMessage(b, Msg::User + 1, 0, 0);
            *r = SendMessage(b, Msg::User + 2, 0, 0);
            order.push_back("a ends with " + std::to_string(*r));
            return true;
        }
        if (m == Msg::User + 1) {
            order.push_back("posted");
            PostQuit(7);
            return true;
        }
        if (m == Msg::User + 2) {
            order.push_back("sent");
            *r = 42;
            return true;
        }
        return false;
    };
    EXPECT_EQ(SendMessage(a, Msg::User, 0, 0), 42);
    EXPECT_EQ(order, (std::vector<std::string>{"a begins", "sent", "a ends with 42"}));
    Message m;
    // The handler's PostQuit(7) makes a later wait return false, yet m is still filled in, so the
    // quit message and its code can be read after the loop.
    while (WaitForMessage(&m, nullptr, 0, 0))
        DispatchToWindow(&m);
    EXPECT_EQ(m.message, Msg::Quit);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_EQ(order.back(), "posted");
}

TEST_F(WindowTest, DestroyedHandlesGoStaleEverywhere) {
    const WindowHandle top = TopLevel();
    const WindowHandle child = Child(top, 5, 0, 0, 30, 13);
    ASSERT_TRUE(IsWindow(child));
    Log().clear();
    EXPECT_TRUE(DestroyWindow(top));
    // Destroy goes to the parent before the child; the final message to the child first.
    EXPECT_TRUE(MatchesSequence(Log(),
                                {{top, Msg::Destroy},
                                 {child, Msg::Destroy},
                                 {child, Msg::NcDestroy},
                                 {top, Msg::NcDestroy}},
                                {Msg::Destroy, Msg::NcDestroy}));
    // A call on a dead handle reports false or 0. The child's handle dies too, although only the
    // parent was destroyed by name.
    for (WindowHandle stale : {top, child}) {
        EXPECT_FALSE(IsWindow(stale));
        EXPECT_EQ(SendMessage(stale, Msg::User, 0, 0), 0);
        EXPECT_FALSE(PostMessage(stale, Msg::User, 0, 0));
        EXPECT_FALSE(ShowWindow(stale, ShowCommand::Show));
        EXPECT_FALSE(SetWindowText(stale, u"x"));
        EXPECT_EQ(GetWindowSlot(stale, WindowLong::UserData), 0);
        EXPECT_FALSE(DestroyWindow(stale));
    }
    // A new window in the same slot does not answer to the old handle.
    const WindowHandle again = TopLevel();
    EXPECT_NE(again, top);
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(WindowTest, MessagesPostedToADestroyedWindowAreDropped) {
    const WindowHandle a = TopLevel();
    PostMessage(a, Msg::User, 0, 0);
    DestroyWindow(a);
    PostQuit(0);
    Message m;
    // The first wait already ends the loop, so the message posted to a never comes out of the
    // queue.
    EXPECT_FALSE(WaitForMessage(&m, nullptr, 0, 0));
}

TEST_F(WindowTest, WindowSlotsAndTexts) {
    const WindowHandle w = TopLevel();
    EXPECT_EQ(SetWindowSlot(w, WindowLong::UserData, 1234), 0);
    EXPECT_EQ(GetWindowSlot(w, WindowLong::UserData), 1234);
    const LParam proc = GetWindowSlot(w, WindowLong::Procedure);
    EXPECT_EQ(proc, reinterpret_cast<LParam>(&test::RecordingProc));
    EXPECT_TRUE(GetWindowSlot(w, WindowLong::Style) & Style::Visible);

    // Replacing the procedure routes the next message to the new one.
    static int calls = 0;
    // The replacement is passed as a plain function pointer, so its lambda can capture nothing and
    // counts in a static. The static outlives a run of the test, hence the reset.
    calls = 0;
    WindowProcedure replacement = [](WindowHandle h, uint32_t m, WParam wp, LParam lp) -> LResult {
        ++calls;
        return DefaultWindowProcedure(h, m, wp, lp);
    };
    EXPECT_EQ(SetWindowSlot(w, WindowLong::Procedure, reinterpret_cast<LParam>(replacement)), proc);
    SendMessage(w, Msg::User, 0, 0);
    EXPECT_EQ(calls, 1);

    struct Case {
        const char16_t* text;
        int maxCount;
        std::u16string expected;
    };
    const char16_t pair[] = {u'a', 0xD83D, 0xDE00, 0}; // "a" and an emoji as a surrogate pair
    // maxCount includes the terminating zero: 3 leaves room for two units, giving He, and 1 leaves
    // room for none. With the pair, 3 would cut the emoji after its first half, so just the a is
    // copied; 4 holds all three units and the zero.
    for (const Case& c : {Case{u"Hello", 100, u"Hello"}, Case{u"Hello", 3, u"He"},
                          Case{u"Hello", 1, u""}, Case{pair, 3, u"a"}, Case{pair, 4, pair}}) {
        SetWindowText(w, c.text);
        char16_t buffer[16];
        // The fill leaves no zero behind, so the text read below can end only at the terminator
        // GetWindowText wrote.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        const int n = GetWindowText(w, buffer, c.maxCount);
        EXPECT_EQ(std::u16string(buffer), c.expected);
        EXPECT_EQ(n, static_cast<int>(c.expected.size()));
    }
    char16_t untouched[2] = {u'#', u'#'};
    EXPECT_EQ(GetWindowText(w, untouched, 0), 0);
    EXPECT_EQ(untouched[0], u'#');
}

TEST_F(WindowTest, TreeAndZOrder) {
    const WindowHandle owner = TopLevel();
    // This is a popup with an owner, not a child: IsChild denies it, while GetParent still names
    // the owner.
    const WindowHandle owned = MakeWindow(0, test::RecordingClass, u"Owned", Style::Popup, 0, 26,
                                          50, 50, owner, nullptr, nullptr, nullptr);
    const WindowHandle first = Child(owner, 1, 0, 0, 10, 10);
    const WindowHandle second = Child(owner, 2, 0, 20, 10, 10);
    const WindowHandle grandchild = Child(first, 3, 0, 0, 5, 5);
    EXPECT_EQ(GetParent(first), owner);
    EXPECT_EQ(GetParent(owned), owner); // the owner of a top-level window
    EXPECT_EQ(GetWindow(owned, Relation::Owner), owner);
    EXPECT_TRUE(IsChild(owner, grandchild));
    EXPECT_FALSE(IsChild(owner, owned));
    EXPECT_EQ(GetTopLevelWindow(grandchild), owner);
    // Children keep their creation order, which is the tab order.
    EXPECT_EQ(GetWindow(owner, Relation::Child), first);
    EXPECT_EQ(GetWindow(first, Relation::Next), second);
    EXPECT_TRUE(
        PlaceWindow(second, InsertAtTop, 0, 0, 0, 0, PositionFlag::NoMove | PositionFlag::NoSize));
    EXPECT_EQ(GetWindow(owner, Relation::Child), second);
    Rect r;
    ASSERT_TRUE(WindowRect(grandchild, &r));
    // The owner sits at (0, 26) and both levels below it at offset 0, so the 5 by 5 grandchild
    // spans 0 to 5 and 26 to 31 on the screen.
    EXPECT_EQ(r, (Rect{0, 26, 5, 31}));
    // A child's position is relative to its parent: (7, 9) becomes (7, 35) on the screen with the
    // owner's top at 26, and the 10 by 10 size is kept.
    EXPECT_TRUE(
        PlaceWindow(second, nullptr, 7, 9, 0, 0, PositionFlag::NoSize | PositionFlag::NoZOrder));
    WindowRect(second, &r);
    EXPECT_EQ(r, (Rect{7, 35, 17, 45}));
    EXPECT_TRUE(
        PlaceWindow(owner, nullptr, 0, 0, 100, 60, PositionFlag::NoMove | PositionFlag::NoZOrder));
    ClientRect(owner, &r);
    EXPECT_EQ(r, (Rect{0, 0, 100, 60}));
    EXPECT_EQ(FindTopLevelWindow(nullptr, u"Owned"), owned);
    // The owner's destruction takes the owned window with it.
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(owned));
    EXPECT_EQ(SystemMetric(Metric::ScreenWidth), 240);
    EXPECT_EQ(SystemMetric(Metric::ScreenHeight), 320);
}

TEST_F(WindowTest, ShowHideEnableAndActivation) {
    const WindowHandle a = TopLevel();
    const WindowHandle b = TopLevel(0, 26, 240, 268, false);
    const WindowHandle field = Child(b, 1, 0, 0, 30, 13);
    EXPECT_EQ(ActiveWindow(), a);
    // field has the visible style itself, but it does not count as visible while its parent is
    // hidden.
    EXPECT_FALSE(IsWindowVisible(field));

    // Focus given to a window of a hidden top-level window waits for its activation.
    SetFocus(field);
    EXPECT_NE(GetFocus(), field);
    // ShowWindow returns whether the window was visible before, not whether the call worked.
    EXPECT_FALSE(ShowWindow(b, ShowCommand::Show));
    EXPECT_EQ(ActiveWindow(), b);
    EXPECT_EQ(GetFocus(), field);
    // a was made active at its creation, and gave way to b when b showed.
    EXPECT_TRUE(MatchesSequence(Log(),
                                {{a, Msg::Activate, ActivateState::Active},
                                 {a, Msg::Activate, ActivateState::Inactive},
                                 {b, Msg::Activate, ActivateState::Active}},
                                {Msg::Activate}));

    // Disabling the focus window takes the focus away.
    EXPECT_FALSE(EnableWindow(field, false));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(field));
    EXPECT_TRUE(EnableWindow(field, true));

    // Hiding the active window activates the next one.
    EXPECT_TRUE(ShowWindow(b, ShowCommand::Hide));
    EXPECT_EQ(ActiveWindow(), a);
    EXPECT_FALSE(ShowWindow(b, ShowCommand::Hide));

    // The foreground call raises and activates.
    ShowWindow(b, ShowCommand::Show);
    EXPECT_TRUE(BringToForeground(a));
    EXPECT_EQ(ForegroundWindow(), a);

    // Destroying the active window activates another.
    DestroyWindow(a);
    EXPECT_EQ(ActiveWindow(), b);
}

TEST_F(WindowTest, FocusMessagesNameEachOther) {
    const WindowHandle top = TopLevel();
    const WindowHandle one = Child(top, 1, 0, 0, 30, 13);
    const WindowHandle two = Child(top, 2, 0, 20, 30, 13);
    SetFocus(one);
    // The sequence below is unfiltered, so a message logged by creation or by the first focus
    // change would break it.
    Log().clear();
    EXPECT_EQ(SetFocus(two), one);
    // The window losing the focus is told first. wParam names the other party: the window gaining
    // the focus for KillFocus, the one that had it for SetFocus.
    EXPECT_TRUE(MatchesSequence(Log(), {{one, Msg::KillFocus, reinterpret_cast<WParam>(two)},
                                        {two, Msg::SetFocus, reinterpret_cast<WParam>(one)}}));
}

TEST_F(WindowTest, KeysGoToTheFocusAndTranslateToCharacters) {
    const WindowHandle top = TopLevel();
    const WindowHandle field = Child(top, 1, 0, 0, 30, 13);
    SetFocus(field);
    frontend.QueueChar(U'ä');
    frontend.QueueChar(U'😀');
    frontend.QueueKey(Key::BackTab);
    frontend.QueueKey(Key::F1);
    std::vector<WParam> chars;
    bool shiftOnTab = false;
    Handler() = [&](WindowHandle, uint32_t m, WParam w, LParam, LResult*) {
        if (m == Msg::Char)
            chars.push_back(w);
        // BackTab arrives as Tab with Shift held. A negative key state means the key is down, and
        // it is asked inside the handler, while the key is being processed.
        if (m == Msg::KeyDown && w == VirtualKey::Tab)
            shiftOnTab = GetKeyState(VirtualKey::Shift) < 0;
        return false;
    };
    Message m;
    while (WaitForMessage(&m, nullptr, 0, 0)) {
        TranslateKeys(&m);
        DispatchToWindow(&m);
    }
    // The first letter fits one UTF-16 unit, 0xE4. The emoji U+1F600 lies beyond 16 bits and
    // arrives as two Char messages, 0xD83D and 0xDE00. BackTab adds a tab character, and F1 adds
    // none.
    EXPECT_EQ(chars, (std::vector<WParam>{0xE4, 0xD83D, 0xDE00, u'\t'}));
    EXPECT_TRUE(shiftOnTab);
    EXPECT_TRUE(MatchesSequence(Log(), {{top, Msg::Help}}, {Msg::Help}))
        << "F1 goes to the active window, not to the focus";
}

TEST_F(WindowTest, PasteGoesToTheFocusAsOneMessage) {
    const WindowHandle top = TopLevel();
    SetFocus(top);
    // The byte 0xFF cannot occur in valid UTF-8, so it turns into the replacement character
    // U+FFFD; the line break stays as it is.
    frontend.QueuePaste("one\ntwo\xff");
    Message m;
    while (WaitForMessage(&m, nullptr, 0, 0))
        DispatchToWindow(&m);
    EXPECT_EQ(Count(top, Msg::Paste), 1);
    EXPECT_EQ(std::u16string(GetClipboardText()), u"one\ntwo\uFFFD");
}

TEST_F(WindowTest, PaintCycleRepaintsOnlyInvalidWindows) {
    const WindowHandle top = TopLevel();
    const WindowHandle left = Child(top, 1, 0, 0, 60, 30);
    const WindowHandle right = Child(top, 2, 90, 0, 60, 30);
    Handler() = [&](WindowHandle w, uint32_t m, WParam, LParam, LResult* r) {
        if (m != Msg::Paint)
            return false;
        PaintRecord paint;
        PaintContext dc = StartPainting(w, &paint);
        const char16_t* text = w == top ? u"top" : w == left ? u"left" : u"right";
        WriteTextAt(dc, 0, 0, text, -1);
        FinishPainting(w, &paint);
        *r = 0;
        return true;
    };
    system.UpdateScreen();
    // right starts at pixel 90, which is column 30, so 26 blanks follow the 4 letters of left. The
    // parent writes its own text at the same place as left, but the child's cells win.
    EXPECT_EQ(Line(1).substr(0, 36), "left                          right ");
    EXPECT_EQ(Count(top, Msg::Paint), 1);

    Log().clear();
    system.Screen().ClearDirty();
    InvalidateArea(right, nullptr, false);
    system.UpdateScreen();
    EXPECT_TRUE(MatchesSequence(Log(), {{right, Msg::Paint}}, {Msg::Paint}));
    for (int y = 0; y < 24; ++y)
        EXPECT_FALSE(system.Screen().RowDirty(y)) << y; // the same cells drawn again

    // A window that ignores its paint message is validated by the dispatch.
    Handler() = nullptr;
    InvalidateArea(left, nullptr, true);
    Message m;
    ASSERT_TRUE(PollMessage(&m, nullptr, 0, 0, 1));
    EXPECT_EQ(m.message, Msg::Paint);
    DispatchToWindow(&m);
    EXPECT_FALSE(PendingPaintArea(left, nullptr, false));

    // Hiding a child repaints what was under it.
    Log().clear();
    ShowWindow(left, ShowCommand::Hide);
    // No handler is set now, so top paints just its background and the cells of left turn blank
    // instead of showing top's text.
    system.UpdateScreen();
    EXPECT_TRUE(MatchesSequence(Log(), {{top, Msg::Paint}}, {Msg::Paint}));
    EXPECT_EQ(Line(1).substr(0, 4), "    ");
}

TEST_F(WindowTest, OverlappingWindowsClipToWhatShows) {
    const WindowHandle back = TopLevel(0, 26, 240, 100);
    const WindowHandle front = TopLevel(30, 26, 60, 100);
    Handler() = [&](WindowHandle w, uint32_t m, WParam, LParam, LResult*) {
        if (m != Msg::Paint)
            return false;
        PaintRecord paint;
        PaintContext dc = StartPainting(w, &paint);
        Rect client;
        ClientRect(w, &client);
        DrawText(dc,
                 w == back ? u"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"
                           : u"FRONT",
                 -1, &client, TextFormat::SingleLine);
        FinishPainting(w, &paint);
        return true;
    };
    system.UpdateScreen();
    // front starts at pixel 30 and is 60 wide, so it owns columns 10 to 29: FRONT and 15 blanks.
    // back shows on both sides of it, ten cells each in the 40 columns compared.
    EXPECT_EQ(Line(1).substr(0, 40),
              std::string(10, 'b') + "FRONT" + std::string(15, ' ') + std::string(10, 'b'));
    // The window behind repaints later without touching the window in front.
    InvalidateArea(back, nullptr, true);
    system.UpdateScreen();
    EXPECT_EQ(Line(1).substr(10, 5), "FRONT");
    // Raising the back window covers the front one.
    BringToForeground(back);
    system.UpdateScreen();
    EXPECT_EQ(Line(1).substr(10, 5), "bbbbb");
    EXPECT_EQ(ActiveWindow(), back);
    EXPECT_TRUE(IsWindowVisible(front));
}

TEST_F(WindowTest, ATapActivatesAndReachesTheDeepestEnabledWindow) {
    const WindowHandle a = TopLevel(0, 26, 120, 268);
    const WindowHandle b = TopLevel(120, 26, 120, 268);
    const WindowHandle inA = Child(a, 1, 0, 0, 60, 50);
    const WindowHandle disabled = Child(b, 2, 0, 0, 60, 50);
    EnableWindow(disabled, false);
    EXPECT_EQ(ActiveWindow(), b);
    frontend.QueueClick(3, 2);  // inside inA
    frontend.QueueClick(45, 2); // inside the disabled child of b: no tap
    Message m;
    while (WaitForMessage(&m, nullptr, 0, 0))
        DispatchToWindow(&m);
    // The disabled child of b takes no tap, and neither does b itself.
    EXPECT_TRUE(MatchesSequence(Log(), {{inA, Msg::LButtonDown}, {inA, Msg::LButtonUp}},
                                {Msg::LButtonDown, Msg::LButtonUp}));
    // b, created last, was active before the taps. The first tap activated a, and the second, on a
    // disabled child, did not bring b back.
    EXPECT_EQ(ActiveWindow(), a);
}

// A tap that came while the screen showed the list reaches the list even when the list's
// first tap opened a page over it: it never lands on the page, which was not yet drawn. Taps
// that come after the page was shown reach it.
TEST_F(WindowTest, ATapFromBeforeAWindowWasShownDoesNotReachIt) {
    const WindowHandle list = TopLevel();
    const WindowHandle page = TopLevel(0, 26, 240, 268, false);
    Handler() = [page](WindowHandle window, uint32_t message, WParam, LParam, LResult*) {
        if (message == Msg::LButtonUp && !IsWindowVisible(page) && window != page)
            ShowWindow(page, ShowCommand::Show); // the first tap opens the page
        return false;
    };
    system.FlushScreen();
    const auto tapAt = [this](uint32_t frame) {
        InputEvent tap;
        tap.kind = InputEvent::Kind::Click;
        tap.x = 10;
        tap.y = 5;
        tap.frame = frame;
        frontend.Queue(tap);
    };
    const uint32_t seen = system.flushes;
    tapAt(seen); // opens the page
    tapAt(seen); // the double click's second tap, aimed at the list
    Message m;
    while (WaitForMessage(&m, nullptr, 0, 0))
        DispatchToWindow(&m);
    EXPECT_EQ(Count(page, Msg::LButtonUp), 0);
    EXPECT_EQ(Count(list, Msg::LButtonUp), 1);

    system.inputEnded = false;
    system.quitPosted = false;
    system.FlushScreen(); // the page shows
    tapAt(system.flushes);
    tapAt(0); // a front end that does not count its screens
    while (WaitForMessage(&m, nullptr, 0, 0))
        DispatchToWindow(&m);
    EXPECT_EQ(Count(page, Msg::LButtonUp), 2);
}

TEST_F(WindowTest, NavigationBarShowsTheActiveTitle) {
    const WindowHandle a = TopLevel();
    SetWindowText(a, u"Varnok");
    system.UpdateScreen();
    EXPECT_EQ(Line(0).substr(0, 8), " Varnok ");
    EXPECT_EQ(system.Screen().At(1, 0).bg, (Rgb{0, 0, 128}));
    SetWindowText(a, u"Other");
    system.UpdateScreen();
    // The two blanks after Other show that the rest of the longer old title was wiped.
    EXPECT_EQ(Line(0).substr(0, 8), " Other  ");

    // The shell hooks the bar through its procedure slot; a tap there does not activate it.
    static WindowProcedure previous = nullptr;
    static int taps = 0;
    taps = 0;
    // The hook counts releases, so one tap adds 1 and not 2 for down and up. It passes every
    // message on, so the bar's own procedure still does its work.
    WindowProcedure hook = [](WindowHandle w, uint32_t m, WParam wp, LParam lp) -> LResult {
        taps += m == Msg::LButtonUp;
        return CallProcedure(previous, w, m, wp, lp);
    };
    // previous must be filled before the next message reaches the bar, because the hook calls
    // through it.
    previous = reinterpret_cast<WindowProcedure>(
        SetWindowSlot(GetNavigationBar(), WindowLong::Procedure, reinterpret_cast<LParam>(hook)));
    frontend.QueueClick(78, 0);
    Message m;
    while (WaitForMessage(&m, nullptr, 0, 0))
        DispatchToWindow(&m);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(ActiveWindow(), a);
}

// With nothing queued, the headless front end has no input to offer. The loop still delivers the
// first paint, and then the wait returns false, also when asked again, instead of blocking.
TEST_F(WindowTest, WithoutInputTheLoopEnds) {
    TopLevel();
    Message m;
    int paints = 0;
    while (WaitForMessage(&m, nullptr, 0, 0)) {
        paints += m.message == Msg::Paint;
        DispatchToWindow(&m);
    }
    EXPECT_GE(paints, 1);
    EXPECT_FALSE(WaitForMessage(&m, nullptr, 0, 0));
    EXPECT_GE(frontend.FlushCount(), 1);
}

// A plain TEST, because the fixture would already hold a live system. The calls work on the newest
// live Device: with none, making a brush gives null and the desktop handle is not a window.
TEST(WindowSystemLifetime, TheNewestLiveSystemIsCurrent) {
    EXPECT_EQ(WindowSystem::Current(), nullptr);
    EXPECT_EQ(MakeSolidBrush(0), nullptr); // nothing to work on
    EXPECT_FALSE(IsWindow(GetDesktopWindow()));
    auto first = std::make_unique<Device>();
    WindowHandle kept = nullptr;
    {
        auto second = std::make_unique<Device>();
        EXPECT_EQ(WindowSystem::Current(), second.get());
        // Destroyed out of order: the other one stays current.
        first.reset();
        EXPECT_EQ(WindowSystem::Current(), second.get());
        kept = GetDesktopWindow();
        EXPECT_TRUE(IsWindow(kept));
    }
    EXPECT_EQ(WindowSystem::Current(), nullptr);
    EXPECT_FALSE(IsWindow(kept));
}

TEST_F(WindowTest, TheCaretShowsAsTheCursorWhileItsWindowHasTheFocus) {
    const WindowHandle top = TopLevel();
    const WindowHandle field = Child(top, 1, 30, 13, 60, 26); // cells 10.., rows 2..
    // cover starts hidden, so it takes neither the activation nor the focus from field until it is
    // shown.
    const WindowHandle cover = TopLevel(0, 26, 240, 30, false);
    SetFocus(field);
    EXPECT_TRUE(CreateCaret(field));
    EXPECT_TRUE(SetCaretCell(field, 3, 1));
    system.FlushScreen();
    EXPECT_FALSE(system.Screen().GetCursor().visible); // not shown yet
    ShowCaret(field);
    system.FlushScreen();
    const Rect cells = GetClientCells(field);
    ASSERT_GE(cells.Height(), 2);
    Rect r;
    WindowRect(field, &r);
    const Rect screen = PixelsToCells(r);
    EXPECT_EQ(system.Screen().GetCursor(),
              (CellGrid::Cursor{true, screen.left + 3, screen.top + 1}));
    // Covered by another window, or without the focus, the cursor hides.
    ShowWindow(cover, ShowCommand::Show);
    system.FlushScreen();
    EXPECT_FALSE(system.Screen().GetCursor().visible);
    // With cover gone, the move of the focus to top is the one reason left for the cursor to be
    // hidden.
    DestroyWindow(cover);
    SetFocus(top);
    system.FlushScreen();
    EXPECT_FALSE(system.Screen().GetCursor().visible);
    EXPECT_FALSE(SetCaretCell(top, 0, 0)); // not the caret's window
    EXPECT_TRUE(DestroyCaret());
    EXPECT_FALSE(ShowCaret(field));
}

TEST_F(WindowTest, OnlyRowsWithChangedCellsAreMarked) {
    const WindowHandle top = TopLevel();
    const WindowHandle label = MakeWindow(0, u"Static", u"before", Style::Child | Style::Visible, 0,
                                          60, 120, 12, top, nullptr, nullptr, nullptr);
    system.FlushScreen(); // the headless front end clears the marks
    for (int y = 0; y < 24; ++y)
        ASSERT_FALSE(system.Screen().RowDirty(y));
    SetWindowText(label, u"after");
    // UpdateScreen paints but leaves the marks for the test to read, whereas FlushScreen would
    // have the front end clear them.
    system.UpdateScreen();
    Rect r;
    WindowRect(label, &r);
    const int row = PixelsToCells(r).top;
    for (int y = 0; y < 24; ++y)
        EXPECT_EQ(system.Screen().RowDirty(y), y == row) << y;
    EXPECT_EQ(Line(row).substr(0, 6), "after ");
}

// Before long work (a large course read at start) the screen is shown at once: invalid windows
// are painted and the frame goes out, while posted messages and input wait for the loop.
TEST_F(WindowTest, ShowScreenNowPaintsAndShowsWithoutTakingQueuedMessages) {
    const WindowHandle a = TopLevel();
    Message m;
    while (PollMessage(&m, nullptr, 0, 0, 1))
        DispatchToWindow(&m);
    Log().clear();
    InvalidateArea(a, nullptr, true);
    PostMessage(a, Msg::User, 0, 0);
    frontend.QueueChar(U'x');
    const uint32_t shown = system.flushes;
    ShowScreenNow();
    EXPECT_EQ(system.flushes, shown + 1);
    EXPECT_EQ(Count(a, Msg::Paint), 1);
    EXPECT_EQ(Count(a, Msg::User), 0);
    EXPECT_EQ(Count(a, Msg::Char), 0);
    ShowScreenNow(); // nothing invalid: the frame goes out again, nothing is painted
    EXPECT_EQ(Count(a, Msg::Paint), 1);
    while (WaitForMessage(&m, nullptr, 0, 0)) {
        TranslateKeys(&m);
        DispatchToWindow(&m);
    }
    EXPECT_EQ(Count(a, Msg::User), 1);
    EXPECT_EQ(Count(a, Msg::Char), 1);
}
