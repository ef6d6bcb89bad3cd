// Random sequences of window operations, stale handles among them: nothing crashes and the
// focus and activation always name live windows that can have them.

#include "test_support.h"

#include "platform/core/focus.h"
#include "platform/core/paint.h"
#include "platform/dialogs/dialogs.h"

#include <random>

using namespace platform;

class RandomOpsTest : public test::WindowSystemTest,
                      public ::testing::WithParamInterface<unsigned> {};

TEST_P(RandomOpsTest, InvariantsHoldAfterEveryOperation) {
    std::mt19937 random(GetParam());
    std::vector<Hwnd> handles; // live and destroyed alike
    auto pick = [&]() -> Hwnd {
        if (handles.empty() || random() % 10 == 0)
            return nullptr;
        return handles[random() % handles.size()];
    };
    auto coordinate = [&](int range) { return static_cast<int>(random() % range) - 10; };
    for (int step = 0; step < 3000; ++step) {
        const Hwnd a = pick();
        const Hwnd b = pick();
        switch (random() % 14) {
        case 0:
        case 1: {
            const bool child = a && random() % 3 != 0;
            const uint32_t style = (child ? Style::Child : Style::Popup) |
                                   (random() % 4 ? Style::Visible : 0) |
                                   (random() % 2 ? Style::TabStop : 0);
            const Hwnd created = CreateWindowEx(0, test::RecordingClass, u"w", style,
                                                coordinate(250), coordinate(330), coordinate(250),
                                                coordinate(330), a, nullptr, nullptr, nullptr);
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
            SetActiveWindow(a);
            break;
        case 7:
            SetWindowPos(a, random() % 2 ? InsertAtTop : b, coordinate(250), coordinate(330),
                         coordinate(250), coordinate(330), static_cast<uint32_t>(random() % 8));
            break;
        case 8:
            InvalidateRect(a, nullptr, random() % 2);
            break;
        case 9:
            system.UpdateScreen();
            break;
        case 10:
            SetForegroundWindow(a);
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
            while (PeekMessage(&m, nullptr, 0, 0, 1)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
            break;
        }
        default:
            PostMessage(a, Msg::User, 0, 0);
            break;
        }
        const Hwnd focus = GetFocus();
        const Hwnd active = GetActiveWindow();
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
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_NE(system.Screen().At(x, y).ch, U'\0') << "a wide character's half alone";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomOpsTest, ::testing::Values(1u, 7u, 20241216u));
