// Random sequences of window operations, stale handles among them: nothing crashes and the
// focus and activation always name live windows that can have them.

#include "test_support.h"

#include "platform/core/focus.h"
#include "platform/core/paint.h"
#include "platform/dialogs/dialogs.h"

#include <random>

using namespace platform;

namespace {

// The button ids select the branches of DialogProc: 1 and 2 end the dialog, 3 destroys it and 4
// hides it.
const DialogItemTemplate Items[] = {
    {ControlClass::Static, NoControlId, u"Label", 4, 4, 30, 8, Style::Visible},
    {ControlClass::Button, 1, u"OK", 4, 20, 30, 14, Style::Visible | Style::TabStop},
    {ControlClass::Button, 2, u"Cancel", 40, 20, 30, 14, Style::Visible | Style::TabStop},
    {ControlClass::Button, 3, u"Close", 80, 20, 30, 14,
     Style::Visible | Style::TabStop | Style::Group},
    {ControlClass::Button, 4, u"Hide", 4, 40, 30, 14, Style::Visible | Style::TabStop},
};
const DialogTemplate Dialog{
    Style::Popup | Style::Visible, 0, 10, 10, 120, 60, u"d", 8, nullptr, Items};

// Commands end, destroy or hide the dialog, from inside the button that sent them.
LResult DialogProc(WindowHandle dialog, uint32_t message, WParam wParam, LParam) {
    // Only commands have an effect; of the other messages InitDialog gets 1 and the rest 0.
    if (message != Msg::Command)
        return message == Msg::InitDialog;
    switch (LowWord(wParam)) {
    case 1:
    case 2:
        // From here on the dialog may be gone while the button that sent the command is still
        // handling its click or key, which is the situation this procedure is meant to produce.
        EndDialog(dialog, LowWord(wParam));
        break;
    case 3:
        DestroyWindow(dialog);
        break;
    default:
        ShowWindow(dialog, ShowCommand::Hide);
        break;
    }
    return 1;
}

} // namespace

// The parameter is the seed of the random sequence.
class RandomOpsTest : public test::WindowSystemTest,
                      public ::testing::WithParamInterface<unsigned> {};

TEST_P(RandomOpsTest, InvariantsHoldAfterEveryOperation) {
    // The same seed gives the same stream of numbers on each run, so a failing sequence can be
    // repeated.
    std::mt19937 random(GetParam());
    std::vector<WindowHandle> handles; // live and destroyed alike
    // Gives null about one time in ten, and whenever no window exists yet; testing for empty first
    // also avoids a modulo by zero. Handles are not removed after a destroy, so stale ones keep
    // turning up.
    auto pick = [&]() -> WindowHandle {
        if (handles.empty() || random() % 10 == 0)
            return nullptr;
        return handles[random() % handles.size()];
    };
    // The cast comes before the subtraction, as unsigned arithmetic would wrap below zero. A range
    // of 250 gives -10 to 239, and since sizes use it too, negative widths and heights occur.
    auto coordinate = [&](int range) { return static_cast<int>(random() % range) - 10; };
    for (int step = 0; step < 3000; ++step) {
        const WindowHandle a = pick();
        const WindowHandle b = pick();
        // Sixteen equally likely outcomes; two of them create a window, so the set keeps growing
        // against the single destroy case.
        switch (random() % 16) {
        case 0:
        case 1: {
            // A child needs a parent, so a null pick makes a popup instead. The pick may also be
            // stale, in which case creation can fail and nothing is recorded.
            const bool child = a && random() % 3 != 0;
            const uint32_t style = (child ? Style::Child : Style::Popup) |
                                   (random() % 4 ? Style::Visible : 0) |
                                   (random() % 2 ? Style::TabStop : 0);
            const WindowHandle created =
                MakeWindow(0, test::RecordingClass, u"w", style, coordinate(250), coordinate(330),
                           coordinate(250), coordinate(330), a, nullptr, nullptr, nullptr);
            if (created)
                handles.push_back(created);
            break;
        }
        case 2:
            DestroyWindow(a);
            break;
        case 3:
            ShowWindow(a, random() % 2 ? ShowCommand::Show : ShowCommand::Hide);
            break;
        case 4:
            EnableWindow(a, random() % 2);
            break;
        case 5:
            SetFocus(a);
            break;
        case 6:
            ActivateWindow(a);
            break;
        case 7:
            // The window to insert after may be null, stale or the moved window itself.
            PlaceWindow(a, random() % 2 ? InsertAtTop : b, coordinate(250), coordinate(330),
                        coordinate(250), coordinate(330), static_cast<uint32_t>(random() % 8));
            break;
        case 8:
            InvalidateArea(a, nullptr, random() % 2);
            break;
        case 9:
            system.UpdateScreen();
            break;
        case 10:
            BringToForeground(a);
            break;
        case 11:
            SetWindowText(a, random() % 2 ? u"title" : u"");
            break;
        case 12: {
            InputEvent e;
            e.kind = InputEvent::Kind::Click;
            e.x = static_cast<int>(random() % 80);
            e.y = static_cast<int>(random() % 24);
            frontend.Queue(e);
            frontend.QueueKey(random() % 2 ? Key::Tab : Key::Enter);
            Message m;
            // Drains the queue, so the click and the key take effect before the checks below. This
            // path skips the dialog key handling that the keyboard case uses.
            while (PollMessage(&m, nullptr, 0, 0, 1)) {
                TranslateKeys(&m);
                DispatchToWindow(&m);
            }
            break;
        }
        case 13:
            if (const WindowHandle d = CreateDialogFromTemplate(nullptr, &Dialog, a, DialogProc, 0))
                handles.push_back(d);
            break;
        case 14: {
            // Key::Char is a marker for queueing a character: a space or a letter, some of them
            // the first letters of the button labels. The modulo below must match the length of
            // this array.
            const Key keys[] = {Key::Tab,  Key::BackTab, Key::Enter, Key::Escape,
                                Key::Left, Key::Down,    Key::Char};
            for (int k = 0; k < 4; ++k) {
                const Key key = keys[random() % 7];
                if (key == Key::Char)
                    frontend.QueueChar(random() % 2 ? U' ' : U"ocnhx"[random() % 5]);
                else
                    frontend.QueueKey(key);
            }
            Message m;
            while (PollMessage(&m, nullptr, 0, 0, 1)) {
                bool taken = false;
                for (WindowHandle h : handles)
                    if (IsWindow(h) && HandleDialogMessage(h, &m)) {
                        taken = true;
                        break;
                    }
                if (!taken) {
                    TranslateKeys(&m);
                    DispatchToWindow(&m);
                }
            }
            break;
        }
        default:
            // The message stays queued until a later step polls, by which time its window may have
            // been destroyed.
            PostMessage(a, Msg::User, 0, 0);
            break;
        }
        // Having no focus is valid. Otherwise it must be a live, visible, enabled window inside
        // the active top-level window, which also means that something is active. The assertions
        // stop the run at the first broken step and print its number.
        const WindowHandle focus = GetFocus();
        const WindowHandle active = ActiveWindow();
        if (focus) {
            ASSERT_TRUE(IsWindow(focus)) << step;
            ASSERT_TRUE(IsWindowVisible(focus)) << step;
            ASSERT_TRUE(IsWindowEnabled(focus)) << step;
            ASSERT_EQ(GetTopLevelWindow(focus), active) << step;
        }
        if (active) {
            ASSERT_TRUE(IsWindow(active)) << step;
            ASSERT_EQ(GetTopLevelWindow(active), active) << step;
        }
    }
    system.UpdateScreen();
    // The texts used here are all narrow, so a 0, the mark of a wide character's second cell, has
    // no place on the final screen.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_NE(system.Screen().At(x, y).ch, U'\0') << "a wide character's half alone";
}

// Each value runs the full 3000 steps as a test of its own, so more sequences are covered by
// adding seeds.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomOpsTest, ::testing::Values(1u, 7u, 20241216u));
