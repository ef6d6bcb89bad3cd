/*
 * Drives the dialog layer from templates to screen contents by scripted keys, taps and steps. Most
 * tests build a dialog from one small template and pass it a procedure that records what it sees
 * in a Script, which a file-wide pointer makes reachable from the plain function. Input for a
 * modal dialog has to be queued before the dialog is run, because that call returns only when the
 * dialog is over; modeless tests pump messages themselves and offer each one to
 * HandleDialogMessage before the usual dispatch. Results are then read from the recorded commands,
 * the window state, the message log or the character screen.
 */
#include "test_support.h"

#include "platform/controls/control_styles.h"
#include "platform/core/colour_query.h"
#include "platform/core/focus.h"
#include "platform/core/paint.h"
#include "platform/core/virtual_keys.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/shortcuts.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/render/geometry.h"

using namespace platform;

namespace {

// A small dialog: a label, a text-taking control, three buttons; 120 x 60 units at 10, 10.
const DialogItemTemplate Items[] = {
    {ControlClass::Static, NoControlId, u"Name:", 4, 4, 30, 8, StaticStyle::Left | Style::Visible},
    {test::RecordingClass, 100, u"", 40, 4, 70, 10,
     Style::Visible | Style::TabStop | Style::Border},
    {ControlClass::Button, 101, u"Apply", 4, 24, 36, 14,
     Style::Visible | Style::TabStop | Style::Group},
    {ControlClass::Button, 102, u"Off", 44, 24, 36, 14,
     Style::Visible | Style::TabStop | Style::Disabled},
    {ControlClass::Button, DialogOkId, u"OK", 84, 24, 30, 14, Style::Visible | Style::TabStop},
};
// Sizes and positions are in dialog units, and item positions count from the dialog's own corner.
// Tests that need a variant copy this template and change the copy, so it stays the same for the
// others.
const DialogTemplate Small{
    Style::Popup | Style::Visible, 0, 10, 10, 120, 60, u"Small dialog", 8, u"Sans", Items};

// What the dialog procedure saw, and what it does.
struct Script {
    // Kept in order of arrival, so a test can compare the whole sequence. The vector grows until a
    // test clears it or assigns a fresh Script.
    std::vector<std::pair<uint16_t, uint16_t>> commands; // id, code
    LParam initParam = 0;
    WParam initFocus = 0;
    // The dialog initialised last. A modal run hands no handle to its caller, so queued steps
    // reach the dialog through this field; a nested dialog with the same procedure overwrites it.
    WindowHandle dialog = nullptr;
    // Null means the procedure answers 0 to the colour query, which leaves the control with its
    // default colours. The Script does not delete its brushes.
    BrushHandle staticBrush = nullptr;
    BrushHandle buttonBrush = nullptr;
    // False keeps the dialog open after OK or Cancel, for tests that go on looking at it after a
    // command.
    bool endOnCommand = true;
};
// A dialog procedure is a plain function with no room for a context argument, so it finds its
// test's record here. The fixture must have set it before a dialog with SmallProc is created,
// since the procedure uses it without a null check.
Script* script = nullptr;

// Returns nonzero for a message it has handled and 0 to leave it to the dialog's default handling.
// For InitDialog the 1 also asks for the focus to go to the control named in wParam.
LResult SmallProc(WindowHandle dialog, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case Msg::InitDialog:
        script->dialog = dialog;
        script->initParam = lParam;
        script->initFocus = wParam;
        return 1;
    case Msg::Command:
        script->commands.push_back({LowWord(wParam), HighWord(wParam)});
        // The end values 10 and 20 differ from the command ids 1 and 2, so a test can tell a value
        // given to EndDialog from an id that leaked through. Other ids, such as 101 for "Apply",
        // are recorded and leave the dialog open.
        if (script->endOnCommand &&
            (LowWord(wParam) == DialogOkId || LowWord(wParam) == DialogCancelId))
            EndDialog(dialog, LowWord(wParam) == DialogOkId ? 10 : 20);
        return 1;
    case Msg::CtlColorStatic:
        return script->staticBrush ? FillUnderText(wParam, script->staticBrush) : 0;
    case Msg::CtlColorButton:
        return script->buttonBrush ? FillUnderText(wParam, script->buttonBrush) : 0;
    default:
        return 0;
    }
}

} // namespace

// Gives each test its own Script and points the file-wide pointer at it for the life of the test.
// Assigning a fresh Script to s inside a test keeps its address, so the pointer stays valid.
class DialogTest : public test::WindowSystemTest {
protected:
    DialogTest() { script = &s; }
    ~DialogTest() override { script = nullptr; }
    Script s;
};

TEST_F(DialogTest, TemplateUnitsBecomePixelsAndCells) {
    const WindowHandle dialog = CreateDialogFromTemplate(nullptr, &Small, nullptr, SmallProc, 77);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(s.dialog, dialog);
    EXPECT_EQ(s.initParam, 77);
    // The proposed focus is the field, not the label before it, because the label has no TabStop
    // style.
    EXPECT_EQ(s.initFocus, reinterpret_cast<WParam>(DialogItem(dialog, 100)));
    Rect r;
    WindowRect(dialog, &r);
    // Fractions are cut, not rounded: the top is 10*13/8 = 16.25, giving 16, and the height is
    // 60*13/8 = 97.5, giving 97. The 26 is the bar above the dialog.
    EXPECT_EQ(r, (Rect{15, 26 + 16, 15 + 180, 26 + 16 + 97})); // x*6/4, y*13/8 below the bar
    WindowRect(DialogItem(dialog, 101), &r);
    // Item 101 at 4, 24 with size 36 x 14 becomes offset 6, 39 and size 54 x 22 (22.75 cut), added
    // to the dialog's corner at 15, 42.
    EXPECT_EQ(r, (Rect{15 + 6, 42 + 39, 15 + 6 + 54, 42 + 39 + 22}));
    EXPECT_EQ(ControlId(DialogItem(dialog, 101)), 101);
    EXPECT_EQ(DialogItem(dialog, 555), nullptr);
    EXPECT_EQ(ActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), DialogItem(dialog, 100)); // initialisation asked for the first tab stop
    char16_t text[16];
    EXPECT_EQ(GetItemText(dialog, 101, text, 16), 5);
    EXPECT_EQ(std::u16string(text), u"Apply");

    system.UpdateScreen();
    // A column is 3 pixels wide (240 pixels, 80 columns). "Apply" starts at pixel 15 + 6 = 21,
    // which is column 7, and its 54 pixels fill 18 columns; "Off" starts at pixel 81, column 27.
    const std::vector<std::string> expected = {
        " Small dialog",
        "",
        "",
        "       Name:",
        "",
        "",
        "       [     Apply      ]  [      Off       ]  [     OK      ]",
    };
    // Rows given as an empty string are not checked, and the others are compared only as far as
    // the expected text reaches.
    for (size_t row = 0; row < expected.size(); ++row) {
        if (!expected[row].empty()) {
            EXPECT_EQ(Line(static_cast<int>(row)).substr(0, expected[row].size()), expected[row])
                << "row " << row;
        }
    }
}

// One item of an unknown class makes the whole creation fail. The modeless call reports it with a
// null handle and the modal call with -1, which differs from the 0 of a run that ended without a
// value. The owner must not be left disabled.
TEST_F(DialogTest, ItemsThatCannotBeMadeFailTheDialog) {
    const DialogItemTemplate bad[] = {{u"NoSuchClass", 5, u"", 0, 0, 10, 10, Style::Visible}};
    DialogTemplate t = Small;
    t.items = bad;
    const WindowHandle owner = TopLevel();
    EXPECT_EQ(CreateDialogFromTemplate(nullptr, &t, nullptr, SmallProc, 0), nullptr);
    EXPECT_EQ(RunModalFromTemplate(nullptr, &t, owner, SmallProc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, ModalLoopDisablesTheOwnerUntilTheEndValue) {
    const WindowHandle owner = TopLevel();
    bool ownerDisabledDuring = false;
    bool ownerEnabledAtEnd = false;
    // A step runs when the modal loop waits for input, so the dialog already exists here. What a
    // step queues comes before the rest of the script, so the tap arrives before the second step.
    // Column 79 lies right of the dialog, which ends at column 65.
    frontend.QueueStep([&] {
        ownerDisabledDuring = !IsWindowEnabled(owner) && ActiveWindow() == s.dialog;
        // A tap on the owner while the dialog runs reaches nothing.
        frontend.QueueClick(79, 22);
    });
    frontend.QueueStep([&] {
        // "Apply" is recorded without ending anything; item 1 then ends the dialog with 10. The
        // owner is examined inside the same step, before the modal call has returned, which proves
        // that EndDialog itself enables it.
        const WindowHandle apply = DialogItem(s.dialog, 101);
        SendMessage(apply, ButtonMsg::Click, 0, 0);
        SendMessage(DialogItem(s.dialog, 1), ButtonMsg::Click, 0, 0);
        ownerEnabledAtEnd = IsWindowEnabled(owner);
    });
    WindowHandle dialog = nullptr;
    test::Handler() = [&](WindowHandle, uint32_t, WParam, LParam, LResult*) { return false; };
    const LResult result = RunModalFromTemplate(nullptr, &Small, owner, SmallProc, 0);
    // The handle is taken from the Script after the run, only to ask whether it still names a
    // window.
    dialog = s.dialog;
    EXPECT_EQ(result, 10);
    EXPECT_TRUE(ownerDisabledDuring);
    EXPECT_TRUE(ownerEnabledAtEnd); // enabled as soon as the end value is set
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(ActiveWindow(), owner);
    EXPECT_EQ(Count(owner, Msg::LButtonDown), 0);
    EXPECT_EQ(s.commands, (std::vector<std::pair<uint16_t, uint16_t>>{{101, 0}, {1, 0}}));
}

// A quit message taken by the modal loop has to reach the program's outer loop as well. The dialog
// returns 0, and the next wait still reports the quit with its code 3.
TEST_F(DialogTest, ModalLoopPassesTheQuitMessageOn) {
    frontend.QueueStep([] { PostQuit(3); });
    EXPECT_EQ(RunModalFromTemplate(nullptr, &Small, nullptr, SmallProc, 0), 0);
    Message m;
    EXPECT_FALSE(WaitForMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(DialogTest, DialogKeysEndOrPress) {
    struct Case {
        const char* name;
        std::vector<Key> keys; // Key::Char stands for a typed space
        std::vector<std::pair<uint16_t, uint16_t>> commands;
        LResult result;
    };
    // The focus starts in field 100. Tab moves it to "Apply", whose press ends nothing, so those
    // cases need a closing Escape and list two commands. BackTab goes backwards from the field and
    // wraps round to OK.
    const Case cases[] = {
        {"escape is the cancel command", {Key::Escape}, {{DialogCancelId, 0}}, 20},
        {"enter in a field is the done command", {Key::Enter}, {{DialogOkId, 0}}, 10},
        {"enter on a focused button presses it",
         {Key::Tab, Key::Enter, Key::Escape},
         {{101, 0}, {DialogCancelId, 0}},
         20},
        {"space presses the focused button",
         {Key::Tab, Key::Char, Key::Escape},
         {{101, 0}, {DialogCancelId, 0}},
         20},
        {"enter on the focused done button", {Key::BackTab, Key::Enter}, {{DialogOkId, 0}}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s = Script{};
        for (Key key : c.keys)
            if (key == Key::Char)
                frontend.QueueChar(U' ');
            else
                frontend.QueueKey(key);
        EXPECT_EQ(RunModalFromTemplate(nullptr, &Small, nullptr, SmallProc, 0), c.result);
        EXPECT_EQ(s.commands, c.commands);
        // A dialog that ended too early would leave keys in the script, and they would spill over
        // into the next case.
        EXPECT_EQ(frontend.Pending(), 0u);
    }
}

TEST_F(DialogTest, FocusFollowsTabBeforeTheDialogEnds) {
    struct Case {
        std::vector<Key> keys;
        int focused;
    };
    // Tab goes 100, 101, 1 and back to 100, passing over the disabled 102. Arrows stay within the
    // group that starts at "Apply" (101, 102, 1): from 101 both Right and Left land on 1, and
    // Right from 1 wraps to 101.
    for (const Case& c : {Case{{}, 100}, Case{{Key::Tab}, 101}, Case{{Key::Tab, Key::Tab}, 1},
                          Case{{Key::Tab, Key::Tab, Key::Tab}, 100}, Case{{Key::BackTab}, 1},
                          Case{{Key::Tab, Key::Right}, 1}, Case{{Key::Tab, Key::Left}, 1},
                          Case{{Key::Tab, Key::Tab, Key::Right}, 101}}) {
        s = Script{};
        for (Key k : c.keys)
            frontend.QueueKey(k);
        // No control has the id -1, so the comparison fails if the step below never runs.
        int focused = -1;
        frontend.QueueStep([&] {
            focused = ControlId(GetFocus());
            EndDialog(s.dialog, 0);
        });
        RunModalFromTemplate(nullptr, &Small, nullptr, SmallProc, 0);
        EXPECT_EQ(focused, c.focused) << c.keys.size() << " keys";
    }
}

TEST_F(DialogTest, AControlThatWantsEnterKeepsIt) {
    // The control claims all keys when the dialog asks for its code. Enter and Escape then reach
    // it as characters instead of becoming commands, so the dialog stays open until the step ends
    // it with 5.
    test::Handler() = [](WindowHandle, uint32_t m, WParam, LParam, LResult* r) {
        if (m != Msg::GetDialogCode)
            return false;
        *r = DialogCode::WantAllKeys;
        return true;
    };
    frontend.QueueKey(Key::Enter);
    frontend.QueueKey(Key::Escape);
    WindowHandle field = nullptr;
    frontend.QueueStep([&] {
        field = DialogItem(s.dialog, 100);
        EndDialog(s.dialog, 5);
    });
    EXPECT_EQ(RunModalFromTemplate(nullptr, &Small, nullptr, SmallProc, 0), 5);
    EXPECT_TRUE(s.commands.empty());
    EXPECT_TRUE(MatchesSequence(test::Log(), {{field, Msg::Char, u'\r'}, {field, Msg::Char, 0x1B}},
                                {Msg::Char}));
}

TEST_F(DialogTest, EscapeDoesNotCancelAModelessDialog) {
    const WindowHandle dialog = CreateDialogFromTemplate(nullptr, &Small, nullptr, SmallProc, 0);
    frontend.QueueKey(Key::Escape);
    // Escape comes first on purpose: had it cancelled, a command with id 2 would stand before the
    // one from Enter.
    frontend.QueueKey(Key::Enter);
    Message m;
    while (WaitForMessage(&m, nullptr, 0, 0))
        if (!HandleDialogMessage(dialog, &m)) {
            TranslateKeys(&m);
            DispatchToWindow(&m);
        }
    EXPECT_EQ(s.commands, (std::vector<std::pair<uint16_t, uint16_t>>{{1, 0}}));
    // Ending a modeless dialog hides it; it stays a window.
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_FALSE(IsWindowVisible(dialog));
}

TEST_F(DialogTest, ATapPressesAButtonAndADisabledOneIgnoresIt) {
    s.endOnCommand = false;
    const WindowHandle dialog = CreateDialogFromTemplate(nullptr, &Small, nullptr, SmallProc, 0);
    system.UpdateScreen();
    // Taps are given in character cells: column 10 lies in "Apply" (7 to 24) and column 28 in
    // "Off" (27 to 44).
    frontend.QueueClick(10, 6); // "Apply"
    frontend.QueueClick(28, 6); // "Off", disabled
    Message m;
    while (WaitForMessage(&m, nullptr, 0, 0))
        if (!HandleDialogMessage(dialog, &m)) {
            TranslateKeys(&m);
            DispatchToWindow(&m);
        }
    EXPECT_EQ(s.commands, (std::vector<std::pair<uint16_t, uint16_t>>{{101, 0}}));
    // The second tap must not move the focus either: it stays where the first one put it.
    EXPECT_EQ(GetFocus(), DialogItem(dialog, 101));
}

TEST_F(DialogTest, ColourQueriesPaintTheControls) {
    s.staticBrush = MakeSolidBrush(MakeRgb(204, 204, 255));
    s.buttonBrush = MakeSolidBrush(MakeRgb(192, 176, 176));
    const WindowHandle dialog = CreateDialogFromTemplate(nullptr, &Small, nullptr, SmallProc, 0);
    SetFocus(DialogItem(dialog, 100));
    system.UpdateScreen();
    const CellGrid& grid = system.Screen();
    const Rgb page{204, 204, 255}, button{192, 176, 176};
    // "Name:" sits on the page colour, text and gaps alike (transparent background mode).
    EXPECT_EQ(Line(3).substr(7, 5), "Name:");
    EXPECT_EQ(grid.At(7, 3).bg, page);
    // The label is 30 units wide, so 45 pixels or 15 columns: 7 to 21. Column 20 is a gap inside
    // it, and 22 is the first column beyond it.
    EXPECT_EQ(grid.At(20, 3).bg, page);
    EXPECT_EQ(grid.At(7, 3).fg, (Rgb{0, 0, 0}));
    EXPECT_EQ(grid.At(22, 3).bg, (Rgb{255, 255, 255})); // the dialog itself, not the label
    // The button's face, brackets and caption on the button colour; the disabled one grey.
    EXPECT_EQ(Line(6).substr(7, 18), "[     Apply      ]");
    EXPECT_EQ(grid.At(7, 6).bg, button);
    EXPECT_EQ(grid.At(13, 6).bg, button);
    EXPECT_EQ(grid.At(13, 6).fg, (Rgb{0, 0, 0}));
    EXPECT_EQ(Line(6).substr(34, 3), "Off");
    EXPECT_EQ(grid.At(34, 6).fg, (Rgb{128, 128, 128}));

    // Without an answer the defaults apply: opaque text on the window colour.
    s.staticBrush = nullptr;
    // A new answer in the Script draws nothing by itself; the areas are invalidated so that the
    // label is painted again and asks for its colour once more.
    InvalidateArea(dialog, nullptr, true);
    InvalidateArea(DialogItem(dialog, NoControlId), nullptr, true);
    system.UpdateScreen();
    EXPECT_EQ(grid.At(7, 3).bg, (Rgb{255, 255, 255}));
    // The dialog goes before the brush, so no control is left that could paint with a deleted one.
    DestroyWindow(dialog);
    EXPECT_TRUE(DeleteGraphicsObject(script->buttonBrush));
}

TEST_F(DialogTest, DirectResultMessagesReturnTheProcedureResult) {
    // Static, so that the lambda can use it without a capture and still convert to a plain
    // procedure pointer. The value is assigned separately because a static initialiser runs only
    // once per process.
    static BrushHandle brush = nullptr;
    brush = MakeSolidBrush(MakeRgb(1, 2, 3));
    auto proc = [](WindowHandle d, uint32_t m, WParam, LParam) -> LResult {
        if (m == Msg::CtlColorEdit)
            return reinterpret_cast<LResult>(brush);
        if (m == Msg::User) {
            // For ordinary messages the procedure's return value only says "handled"; the sender
            // gets what is stored in this slot. That is why the next message, answered with 5,
            // still yields 99, while the unhandled one after it yields 0.
            SetWindowSlot(d, DialogLong::MessageResult, 99);
            return 1;
        }
        if (m == Msg::User + 1)
            return 5; // handled, but the stored result counts
        return 0;
    };
    const WindowHandle dialog = CreateDialogFromTemplate(nullptr, &Small, nullptr, proc, 0);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(SendMessage(dialog, Msg::CtlColorEdit, 0, 0), reinterpret_cast<LResult>(brush));
    EXPECT_EQ(SendMessage(dialog, Msg::User, 0, 0), 99);
    EXPECT_EQ(SendMessage(dialog, Msg::User + 1, 0, 0), 99);
    EXPECT_EQ(SendMessage(dialog, Msg::User + 2, 0, 0), 0);
    EXPECT_EQ(SetWindowSlot(dialog, DialogLong::User, 1234), 0);
    EXPECT_EQ(GetWindowSlot(dialog, DialogLong::User), 1234);
    // Pairs of neighbouring numbers pin the edges: 305 is not direct but 306 is, and 312 is but
    // 313 is not.
    const struct {
        uint32_t message;
        bool direct;
    } cases[] = {{45, false}, {46, true},  {47, true},   {48, false},  {55, true},   {56, false},
                 {57, true},  {58, false}, {272, true},  {273, false}, {305, false}, {306, true},
                 {309, true}, {312, true}, {313, false}, {2, false},   {78, false},  {1024, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsDialogDirectResult(c.message), c.direct) << c.message;
}

TEST_F(DialogTest, AHandlerMayDestroyTheDialogOfTheButtonThatCalledIt) {
    // Destroys the dialog from inside the button's own notification, so on return the button, the
    // dialog and the message handling all have to cope with windows that are gone.
    auto proc = [](WindowHandle dialog, uint32_t message, WParam wParam, LParam) -> LResult {
        if (message == Msg::Command && LowWord(wParam) == 101) {
            DestroyWindow(dialog);
            return 1;
        }
        return message == Msg::InitDialog;
    };
    // Modeless: a tap on "Apply" destroys the dialog while the button's procedure runs.
    const WindowHandle dialog = CreateDialogFromTemplate(nullptr, &Small, nullptr, proc, 0);
    const WindowHandle apply = DialogItem(dialog, 101);
    frontend.QueueClick(10, 6);
    // The Tab arrives after the dialog was destroyed, so HandleDialogMessage is called with a
    // handle that no longer names a window.
    frontend.QueueKey(Key::Tab);
    Message m;
    while (WaitForMessage(&m, nullptr, 0, 0))
        if (!HandleDialogMessage(dialog, &m)) {
            TranslateKeys(&m);
            DispatchToWindow(&m);
        }
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(IsWindow(apply));

    // Modal: the loop ends when its dialog is gone.
    const WindowHandle owner = TopLevel();
    frontend.QueueKey(Key::Tab);
    frontend.QueueKey(Key::Enter);
    // Nobody called EndDialog, so the result is 0, yet the owner must be enabled and activated
    // just as after a normal end.
    EXPECT_EQ(RunModalFromTemplate(nullptr, &Small, owner, proc, 0), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(ActiveWindow(), owner);
}

// When the procedure ends the dialog while it is being initialised, the modal call returns that
// value at once, with no input queued. The owner's log must show a single activation, which proves
// that the dialog never took it over.
TEST_F(DialogTest, EndingDuringInitialisationShowsNothing) {
    auto proc = [](WindowHandle dialog, uint32_t message, WParam, LParam) -> LResult {
        if (message == Msg::InitDialog)
            EndDialog(dialog, 9);
        return 0;
    };
    const WindowHandle owner = TopLevel();
    EXPECT_EQ(RunModalFromTemplate(nullptr, &Small, owner, proc, 0), 9);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // Active from its creation and never left: no deactivation and no second activation.
    EXPECT_TRUE(MatchesSequence(test::Log(), {{owner, Msg::Activate, ActivateState::Active}},
                                {Msg::Activate}));
}

TEST_F(DialogTest, ButtonsHaveOneKeyShortcuts) {
    const DialogItemTemplate buttons[] = {
        {ControlClass::Button, 1019, u"New", 0, 0, 36, 12, Style::Visible},
        {ControlClass::Button, 1020, u"Delete", 0, 14, 36, 12, Style::Visible},
        {ControlClass::Button, 1010, u"Rename", 0, 28, 36, 12, Style::Visible},
        {ControlClass::Button, 1021, u"Add...", 40, 0, 36, 12, Style::Visible},
        {ControlClass::Button, 1004, u"Delete", 40, 14, 36, 12, Style::Visible},
        {ControlClass::Button, 1022, u"Edit...", 40, 28, 36, 12, Style::Visible},
        {ControlClass::Button, 1023, u"...", 80, 0, 36, 12, Style::Visible},
    };
    DialogTemplate t = Small;
    t.items = buttons;
    const WindowHandle dialog = CreateDialogFromTemplate(nullptr, &t, nullptr, SmallProc, 0);
    std::u16string keys;
    for (const auto& b : buttons)
        keys.push_back(ButtonShortcut(DialogItem(dialog, b.id))
                           ? ButtonShortcut(DialogItem(dialog, b.id))
                           : u'-');
    // Letters are given out in item order, each button taking the first letter of its caption
    // still free. The second "Delete" finds D used and takes E; "Edit..." then finds E and D used
    // and takes I; "..." has no letter and gets none.
    EXPECT_EQ(keys, u"NDRAEI-");
    system.UpdateScreen();
    // The letter is underlined: "Delete" of the second column shows its "e".
    Rect r;
    WindowRect(DialogItem(dialog, 1004), &r);
    const Rect cells = PixelsToCells(r);
    // The caption sits in the middle row of the button, or in the upper of the two middle rows
    // when the height is even.
    const int row = cells.top + (cells.Height() - 1) / 2;
    const std::string line = Line(row).substr(static_cast<size_t>(cells.left), 18);
    const size_t at = line.find("Delete");
    ASSERT_NE(at, std::string::npos);
    EXPECT_TRUE(system.Screen().At(cells.left + static_cast<int>(at) + 1, row).attrs &
                AttrUnderline);
    EXPECT_FALSE(system.Screen().At(cells.left + static_cast<int>(at), row).attrs & AttrUnderline);
    DestroyWindow(dialog);

    // Typing the letter presses the button, except while an edit box has the focus.
    s.endOnCommand = false;
    const WindowHandle small = CreateDialogFromTemplate(nullptr, &Small, nullptr, SmallProc, 0);
    auto run = [&] {
        Message m;
        // Polling stops when nothing is left to fetch, so this helper can be run again after more
        // input is queued. The 1 takes each message out of the queue.
        while (PollMessage(&m, nullptr, 0, 0, 1))
            if (!HandleDialogMessage(small, &m)) {
                TranslateKeys(&m);
                DispatchToWindow(&m);
            }
    };
    SetFocus(DialogItem(small, 100));
    frontend.QueueChar(U'a');
    frontend.QueueChar(U'k');
    // "Off" keeps O although it is disabled, which is why OK answers to K. The o therefore presses
    // nothing, and with Ctrl held the a is no shortcut, leaving two commands.
    frontend.QueueChar(U'o'); // "Off" is disabled
    frontend.QueueChar(U'a', ModCtrl);
    run();
    EXPECT_EQ(s.commands, (std::vector<std::pair<uint16_t, uint16_t>>{{101, 0}, {1, 0}}));
    s.commands.clear();
    SetFocus(DialogItem(small, 100));
    // With this answer the field counts as an edit box that wants characters, so the same letter a
    // is typed into it and no button is pressed.
    test::Handler() = [](WindowHandle, uint32_t m, WParam, LParam, LResult* r) {
        if (m != Msg::GetDialogCode)
            return false;
        *r = DialogCode::HasSetSelection | DialogCode::WantChars;
        return true;
    };
    frontend.QueueChar(U'a');
    run();
    EXPECT_TRUE(s.commands.empty());
    EXPECT_GE(Count(DialogItem(small, 100), Msg::Char), 1);
}

TEST_F(DialogTest, AStepMayRunAModalDialogOfItsOwn) {
    // The outer dialog's step opens an inner modal dialog from inside; the inner one is driven
    // by what that step queues, the outer one by the rest of the script.
    std::vector<std::string> order;
    frontend.QueueStep([&] {
        // The inner dialog uses the same procedure and Script, so its initialisation overwrites
        // s.dialog. The outer handle is saved here and put back after the inner run.
        const WindowHandle outer = s.dialog;
        frontend.QueueStep([&] {
            order.push_back("inner waits");
            // Queued from within a step, this Escape is used before the outer script's Enter. If
            // the inner dialog took that Enter instead, it would end with 10, not 20.
            frontend.QueueKey(Key::Escape); // ends the inner dialog
        });
        const LResult inner = RunModalFromTemplate(nullptr, &Small, outer, SmallProc, 0);
        order.push_back("inner ended with " + std::to_string(inner));
        EXPECT_TRUE(IsWindowEnabled(outer));
        EXPECT_EQ(ActiveWindow(), outer);
        s.dialog = outer;
    });
    frontend.QueueStep([&] { order.push_back("outer waits"); });
    frontend.QueueKey(Key::Enter); // for the outer dialog
    EXPECT_EQ(RunModalFromTemplate(nullptr, &Small, nullptr, SmallProc, 0), 10);
    EXPECT_EQ(order,
              (std::vector<std::string>{"inner waits", "inner ended with 20", "outer waits"}));
}

TEST_F(DialogTest, TwoPagesTakeTurnsOnScreen) {
    // A frame window with a list control, and a hidden modeless page: the way the program
    // switches between its course browser and its learning page.
    const WindowHandle frame =
        MakeWindow(0, test::RecordingClass, u"Varnok", Style::ClipChildren, 0, 26,
                   SystemMetric(Metric::ScreenWidth), SystemMetric(Metric::ScreenHeight) - 52,
                   nullptr, nullptr, nullptr, nullptr);
    const WindowHandle list =
        MakeWindow(0, ControlClass::Static, u"course files", Style::Child | Style::Visible, 0, 0,
                   240, 100, frame, reinterpret_cast<MenuHandle>(9292), nullptr, nullptr);
    DialogTemplate hidden = Small;
    // Without the Visible style the page is created fully but stays off the screen until
    // ShowWindow.
    hidden.style &= ~Style::Visible;
    hidden.title = nullptr;
    s.endOnCommand = false;
    const WindowHandle page = CreateDialogFromTemplate(nullptr, &hidden, nullptr, SmallProc, 0);
    SetWindowText(page, u"Varnok");
    ShowWindow(frame, ShowCommand::Show);
    ActivateWindow(frame);
    system.UpdateScreen();
    EXPECT_EQ(Line(1).substr(0, 12), "course files");
    EXPECT_FALSE(IsWindowVisible(page));

    // A document is chosen: the page comes forward, the browser goes.
    ShowWindow(page, ShowCommand::Show);
    ShowWindow(list, ShowCommand::Hide);
    ShowWindow(frame, ShowCommand::Hide);
    BringToForeground(page);
    system.UpdateScreen();
    EXPECT_EQ(ActiveWindow(), page);
    EXPECT_EQ(Line(0).substr(0, 7), " Varnok");
    EXPECT_EQ(Line(3).substr(7, 5), "Name:");
    EXPECT_EQ(Line(1), std::string(80, ' '));

    // The page's done button: the browser again, raised with flags 3.
    ShowWindow(list, ShowCommand::Show);
    ShowWindow(frame, ShowCommand::Show);
    ShowWindow(page, ShowCommand::Hide);
    BringToForeground(frame);
    // The list is a child window, so activating it makes its top-level frame the active window, as
    // the check below confirms.
    ActivateWindow(list);
    PlaceWindow(frame, InsertAtTop, 0, 0, 0, 0, PositionFlag::NoMove | PositionFlag::NoSize);
    system.UpdateScreen();
    EXPECT_EQ(ActiveWindow(), frame);
    EXPECT_EQ(Line(1).substr(0, 12), "course files");
    EXPECT_EQ(Line(3).substr(7, 5), "     ");
    Rect r;
    WindowRect(frame, &r);
    // The zeros given to PlaceWindow are ignored because of its two flags, so the frame keeps its
    // first rectangle: top 26 and height 320 - 52 = 268, hence bottom 294.
    EXPECT_EQ(r, (Rect{0, 26, 240, 294}));
}
