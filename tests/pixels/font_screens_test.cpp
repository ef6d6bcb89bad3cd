// The learning page drawn with the real fonts: text in several scripts lands inside its
// controls, and the picture is kept as an artefact of the build.

#include "learning/learning_page.h"
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "platform/core/focus.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/device/device.h"
#include "platform/dialogs/dialogs.h"
#include "platform/fonts/font_engine.h"
#include "platform/frontends/headless/headless_pixels.h"
#include "platform/system/random.h"
#include "resources/program_module.h"
#include "shell/app.h"
#include "shell/course_browser.h"
#include "shell/modeless_list.h"
#include "shell/window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

// Fontconfig's configuration parser loses a few bytes once a process; not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

TEST(FontScreens, TheLearningPageShowsEveryScriptInsideItsField) {
    std::unique_ptr<platform::TextEngine> engine = platform::MakeFontEngine();
    if (!engine)
        GTEST_SKIP() << "no font installed";
    platform::HeadlessPixelFrontend frontend(engine.get(), 2.0);
    platform::Device system(&frontend);
    App& app = *TheProgram();
    ProgramExiting = 0;
    ModelessList.SetSize(0);
    platform::ResetRandom();
    app.instance = ProgramInstance();
    app.course->Reset(false);
    RegisterWindowClass();
    app.CreateMainWindow();
    platform::SetWindowText(app.page->GetHandle(), u"Varnok");
    app.ShowCourseBrowser();
    const int32_t lesson = app.course->AddLesson(u"Wörter");
    app.course->LessonAt(lesson)->AddEntry(new Entry(u"Привет, мир — 你好 — مرحبا", u"Hallo"));
    app.course->currentLesson = 0;
    app.page->RefreshLessons();
    platform::ShowWindow(app.page->GetHandle(), platform::ShowCommand::Show);
    platform::ActivateWindow(app.page->GetHandle());
    system.FlushScreen();

    const std::filesystem::path folder = std::filesystem::path(VARNOK_BINARY_DIR) / "artefacts";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(
        platform::WritePpm(frontend.Pixels(), (folder / "pixel-learning-page.ppm").string()));

    // The question's text is drawn, and only inside its field.
    platform::Rect field;
    platform::WindowRect(platform::DialogItem(app.page->GetHandle(), LearningPage::QuestionFieldId),
                         &field);
    const platform::Rgb fill = frontend.DevicePixel(field.right - 2, field.bottom - 2);
    int inside = 0;
    for (int y = field.top + 1; y < field.bottom - 1; ++y)
        for (int x = field.left + 1; x < field.right - 1; ++x)
            inside += !(frontend.DevicePixel(x, y) == fill);
    EXPECT_GT(inside, 50);
    const platform::Rgb page = platform::ToRgb(LearningPage::PageColour);
    for (int x = field.left; x < field.right; ++x)
        EXPECT_EQ(frontend.DevicePixel(x, field.bottom + 1), page) << x;

    delete app.page;
    app.page = nullptr;
    app.mainWindow = nullptr;
    delete app.browser;
    app.browser = new CourseBrowser;
    app.instance = nullptr;
}

} // namespace
