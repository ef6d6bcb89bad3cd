// The program's screens drawn in pixels, in memory: each control on its pixel rectangle, the
// page and button colours where the page puts them, text where a label is, taps and the caret
// at device pixels. Text comes from a font-free engine, so every check is exact.

#include "app/app.h"
#include "app/course_browser.h"
#include "framework/modeless_list.h"
#include "framework/window.h"
#include "learning/learning_page.h"
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "platform/commdlg/save_file.h"
#include "platform/commdlg/scripted_dialogs.h"
#include "platform/commdlg/window_dialogs.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/device/device.h"
#include "platform/dialogs/dialogs.h"
#include "platform/frontends/headless/headless_pixels.h"
#include "platform/gdi/colour.h"
#include "platform/system/random.h"
#include "resources/program_module.h"
#include "tests/support/program_windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace {

using platform::Rect;
using platform::Rgb;
using platform::WindowHandle;

// The page's colour constants are packed ColorRef values while the screen is read back as Rgb, so
// they are converted here before the two are compared.
Rgb RgbOf(platform::ColorRef colour) {
    return platform::ToRgb(colour);
}

// Members are built in the order they are declared: the engine, then the frontend that points to
// it, then the device that points to the frontend. The constructor's body opens the program's
// windows once all three exist, and the destructor's body closes them before any of the three goes
// away.
class PixelScreenTest : public testing::Test {
protected:
    PixelScreenTest() { test::OpenProgramWindows(app); }
    ~PixelScreenTest() override { test::CloseProgramWindows(app); }

    WindowHandle Page() const { return app.page->GetHandle(); }

    // Replaces the course with one lesson of two entries and brings the page up on it. The lesson
    // is made current before RefreshLessons, so the page is refreshed with a lesson chosen, and
    // the final flush lets a test read pixels straight away.
    void ShowPageWithLesson() {
        Course& course = *app.course;
        course.Reset(false);
        const int32_t index = course.AddLesson(u"Animals");
        course.LessonAt(index)->AddEntry(new Entry(u"dog", u"Hund"));
        course.LessonAt(index)->AddEntry(new Entry(u"cat", u"Katze"));
        course.currentLesson = 0;
        app.page->RefreshLessons();
        platform::ShowWindow(Page(), platform::ShowCommand::Show);
        platform::ActivateWindow(Page());
        system.FlushScreen();
    }

    // Runs the loop until the script is used up.
    static void Pump() {
        platform::Message m;
        while (platform::WaitForMessage(&m, nullptr, 0, 0)) {
            platform::TranslateKeys(&m);
            platform::DispatchToWindow(&m);
        }
    }

    // Coordinates are those of the 240 x 320 screen, which window rectangles use too, and not
    // those of the picture in Pixels(), which is twice as large each way.
    Rgb At(int x, int y) const { return frontend.DevicePixel(x, y); }

    // Device pixels inside the rectangle (less a margin) that have the colour.
    int Count(const Rect& r, Rgb colour, int margin = 0) const {
        // Right and bottom edges are exclusive and the margin comes off all four sides: a 54 x 22
        // rectangle with margin 3 is scanned as 48 x 16. A margin of half the width or height
        // leaves nothing to scan and gives 0.
        int n = 0;
        for (int y = r.top + margin; y < r.bottom - margin; ++y)
            for (int x = r.left + margin; x < r.right - margin; ++x)
                n += At(x, y) == colour;
        return n;
    }

    // The result is in screen coordinates, so a control's corner can go to At or into a tap
    // without adding the page's origin.
    static Rect ScreenRectOf(WindowHandle window) {
        Rect r;
        platform::WindowRect(window, &r);
        return r;
    }

    platform::BoxTextEngine engine;
    platform::HeadlessPixelFrontend frontend{&engine, 2.0};
    platform::Device system{&frontend};
    platform::ScriptedDialogs dialogs;
    App& app = *TheProgram();
};

TEST_F(PixelScreenTest, TheScreenIsLaidOutInDevicePixels) {
    EXPECT_TRUE(system.Layout().Pixels());
    // The 240 x 320 screen is drawn at the frontend's factor of 2.0, hence 480 x 640.
    EXPECT_EQ(frontend.Pixels().Width(), 480);
    EXPECT_EQ(frontend.Pixels().Height(), 640);
    system.FlushScreen();
    // The navigation bar: 26 pixels of navy at the top with the title's white ink on it.
    const Rect bar{0, 0, 240, 26};
    EXPECT_EQ(At(238, 1), (Rgb{0, 0, 128}));
    EXPECT_GT(Count(bar, Rgb{255, 255, 255}), 0);
    // Row 27 is just under the bar. If the lookup ignored the factor of 2.0, this row would still
    // fall within the bar's 52 picture rows and be navy.
    EXPECT_NE(At(120, 27), (Rgb{0, 0, 128}));
}

TEST_F(PixelScreenTest, LearningPageControlsSitOnTheirPixelsInThePagesColours) {
    ShowPageWithLesson();
    const Rgb page = RgbOf(LearningPage::PageColour);
    const Rgb button = RgbOf(LearningPage::ButtonColour);
    const Rgb ink{0, 0, 0};
    struct Row {
        int id;
        bool isButton;
    };
    const Row rows[] = {
        {LearningPage::ShowAnswerId, true},     {LearningPage::BadId, true},
        {LearningPage::AverageId, true},        {LearningPage::ExcellentId, true},
        {LearningPage::QuestionFieldId, false},
    };
    std::vector<Rect> children;
    for (WindowHandle child = platform::GetWindow(Page(), platform::Relation::Child); child;
         child = platform::GetWindow(child, platform::Relation::Next))
        if (platform::IsWindowVisible(child))
            children.push_back(ScreenRectOf(child));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const Rect r = ScreenRectOf(platform::DialogItem(Page(), row.id));
        ASSERT_FALSE(r.Empty());
        if (row.isButton) {
            // Filled with the button colour, framed at its very edge, its caption inside.
            EXPECT_EQ(At(r.left + 3, r.top + 1), button);
            EXPECT_EQ(At(r.left, (r.top + r.bottom) / 2), ink);
            EXPECT_EQ(At(r.right - 1, (r.top + r.bottom) / 2), ink);
            EXPECT_GT(Count(r, ink, 3), 0);
            EXPECT_NE(At(r.left - 1, r.top + 1), button);
        } else {
            // The question is asked: its text is drawn inside the field, over its fill.
            const Rgb fill = At(r.left + 2, r.bottom - 2);
            EXPECT_LT(Count(r, fill, 2), (r.Width() - 4) * (r.Height() - 4));
            // In the ink of the labels, darker than the grey of disabled text anywhere.
            int dark = 0;
            for (int y = r.top + 2; y < r.bottom - 2; ++y)
                for (int x = r.left + 2; x < r.right - 2; ++x) {
                    const Rgb p = At(x, y);
                    dark += p.r < 80 && p.g < 80 && p.b < 80;
                }
            EXPECT_GT(dark, 0);
        }
    }
    platform::WritePpm(frontend.Pixels(), std::string(VARNOK_BINARY_DIR) + "/pixel-page.ppm");
    // Every pixel of the page that no control covers shows the page's colour.
    Rect client = ScreenRectOf(Page());
    int checked = 0;
    // Inside the page's one-pixel frame.
    for (int y = client.top + 1; y < client.bottom - 1; y += 3)
        for (int x = client.left + 1; x < client.right - 1; x += 3) {
            bool covered = false;
            for (const Rect& c : children)
                covered = covered || c.Contains(platform::Point{x, y});
            if (covered)
                continue;
            ++checked;
            ASSERT_EQ(At(x, y), page) << x << "," << y;
        }
    EXPECT_GT(checked, 100);
}

TEST_F(PixelScreenTest, ATapAtAButtonsPixelsPressesIt) {
    ShowPageWithLesson();
    const Rect r = ScreenRectOf(platform::DialogItem(Page(), LearningPage::ShowAnswerId));
    char16_t before[64] = {};
    platform::GetItemText(Page(), LearningPage::AnswerFieldId, before, 64);
    // The answer field has to start empty, or the check after the tap would prove nothing.
    EXPECT_EQ(std::u16string(before), u"");
    platform::InputEvent tap;
    tap.kind = platform::InputEvent::Kind::Click;
    // The centre of the button, in the same screen coordinates that At takes.
    tap.x = (r.left + r.right) / 2;
    tap.y = (r.top + r.bottom) / 2;
    frontend.Queue(tap);
    Pump();
    char16_t after[64] = {};
    platform::GetItemText(Page(), LearningPage::AnswerFieldId, after, 64);
    EXPECT_NE(std::u16string(after), u"");
}

// Each dialog, drawn while it waits: every visible item has drawn something of its own.
TEST_F(PixelScreenTest, DialogsDrawEveryItemInPixels) {
    const uint16_t commands[] = {LearningPage::EditLessonsCommand, LearningPage::AddEntriesCommand,
                                 LearningPage::AboutCommand};
    for (const uint16_t command : commands) {
        SCOPED_TRACE(command);
        ShowPageWithLesson();
        int items = 0;
        // Queued before the command is sent, because SendMessage below does not return until the
        // dialog has closed. The step runs inside the dialog's own loop and is the only place
        // where the open dialog can be looked at.
        frontend.QueueStep([&] {
            const WindowHandle dialog = platform::ActiveWindow();
            ASSERT_NE(dialog, Page());
            const Rect box = ScreenRectOf(dialog);
            // The dialog has to stay between the 26 pixels of the navigation bar and an equal
            // strip at the bottom: 320 - 26 = 294.
            EXPECT_GE(box.top, 26);
            EXPECT_LE(box.bottom, 294);
            for (WindowHandle child = platform::GetWindow(dialog, platform::Relation::Child); child;
                 child = platform::GetWindow(child, platform::Relation::Next)) {
                if (!platform::IsWindowVisible(child))
                    continue;
                const Rect r = ScreenRectOf(child);
                // Something in the control differs from the dialog's own background.
                const Rgb background = At(box.left + 1, box.bottom - 2);
                int differs = 0;
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x)
                        differs += !(At(x, y) == background);
                EXPECT_GT(differs, 0) << "item " << platform::ControlId(child);
                ++items;
            }
            // Command 2 cancels the dialog, which lets the SendMessage that opened it return.
            platform::SendMessage(dialog, platform::Msg::Command, platform::MakeWParam(2, 0), 0);
        });
        platform::SendMessage(Page(), platform::Msg::Command, platform::MakeWParam(command, 0), 0);
        // Fails when the step never ran or met no visible item, since the checks inside it would
        // then have been skipped unnoticed.
        EXPECT_GT(items, 0);
    }
}

TEST_F(PixelScreenTest, TheCaretStandsAfterTheTypedTextInDevicePixels) {
    ShowPageWithLesson();
    frontend.QueueStep([&] {
        const WindowHandle dialog = platform::ActiveWindow();
        WindowHandle edit = platform::GetFocus();
        ASSERT_NE(edit, nullptr);
        system.FlushScreen();
        const platform::PixelSurface::Caret start = frontend.Pixels().GetCaret();
        ASSERT_TRUE(start.visible);
        // The characters are sent straight to the edit box and handled before each call returns,
        // so the next flush already shows all three.
        for (char16_t ch : std::u16string(u"abc"))
            platform::SendMessage(edit, platform::Msg::Char, ch, 1);
        system.FlushScreen();
        const platform::PixelSurface::Caret after = frontend.Pixels().GetCaret();
        EXPECT_TRUE(after.visible);
        EXPECT_EQ(after.x - start.x, 18); // three characters of 6 pixels
        EXPECT_EQ(after.y, start.y);
        EXPECT_EQ(after.height, platform::LineHeightPixels);
        platform::SendMessage(dialog, platform::Msg::Command, platform::MakeWParam(2, 0), 0);
    });
    platform::SendMessage(Page(), platform::Msg::Command,
                          platform::MakeWParam(LearningPage::AddEntriesCommand, 0), 0);
}

// The save dialog over the page paints every pixel of its area, also the strip between its
// list's last text row and the list's bottom edge, where the page's lavender once showed.
TEST_F(PixelScreenTest, TheSaveDialogLeavesNothingOfThePageOnScreen) {
    ShowPageWithLesson();
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::u16string folderText = folder.u16string();
    char16_t name[260] = u"words.vkc";
    platform::SaveFileRecord record;
    record.owner = Page();
    record.filter = u"Course files (*.vkc)\0*.vkc\0";
    record.fileName = name;
    record.fileNameCapacity = 260;
    record.initialFolder = folderText.c_str();
    record.title = u"Save Course As";
    bool looked = false;
    frontend.QueueStep([&] {
        const WindowHandle dialog = platform::ActiveWindow();
        ASSERT_NE(dialog, Page());
        system.FlushScreen();
        EXPECT_EQ(Count(ScreenRectOf(dialog), RgbOf(LearningPage::PageColour)), 0);
        looked = true;
        platform::SendMessage(dialog, platform::Msg::Command, platform::MakeWParam(2, 0), 0);
    });
    platform::WindowDialogs windowDialogs;
    EXPECT_FALSE(windowDialogs.AskSaveFileName(&record));
    EXPECT_TRUE(looked);
}

// A right-to-left question ends at the right edge of its field, a left-to-right one starts at
// the left: the ink of each sits in its own half.
TEST_F(PixelScreenTest, ARightToLeftQuestionIsPlacedAtTheRight) {
    const struct {
        const char16_t* questions[2];
        bool right;
    } cases[] = {
        {{u"\u05E9\u05DC\u05D5\u05DD", u"(1) \u05E2\u05D5\u05DC\u05DD"}, true},
        {{u"dog", u"(1) cat"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.right);
        Course& course = *app.course;
        course.Reset(false);
        const int32_t index = course.AddLesson(u"Words");
        for (const char16_t* question : c.questions)
            course.LessonAt(index)->AddEntry(new Entry(question, u"x"));
        course.currentLesson = 0;
        app.page->RefreshLessons();
        platform::ShowWindow(Page(), platform::ShowCommand::Show);
        platform::ActivateWindow(Page());
        system.FlushScreen();
        const Rect r = ScreenRectOf(platform::DialogItem(Page(), LearningPage::QuestionFieldId));
        const int middle = (r.left + r.right) / 2;
        const Rgb ink{0, 0, 0};
        // Inside the frame, on the first row of text.
        const int left = Count(Rect{r.left + 2, r.top + 2, middle, r.top + 14}, ink);
        const int right = Count(Rect{middle, r.top + 2, r.right - 2, r.top + 14}, ink);
        EXPECT_GT(c.right ? right : left, 0);
        EXPECT_EQ(c.right ? left : right, 0);
    }
}

} // namespace
