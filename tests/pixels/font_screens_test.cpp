// The learning page drawn with the real fonts: text in several scripts lands inside its
// controls, and the picture is kept as an artefact of the build.

#include "app/app.h"
#include "app/course_browser.h"
#include "framework/modeless_list.h"
#include "framework/window.h"
#include "learning/learning_page.h"
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "platform/commdlg/dialog_provider.h"
#include "platform/commdlg/message_box.h"
#include "platform/commdlg/window_dialogs.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/device/device.h"
#include "platform/dialogs/dialogs.h"
#include "platform/fonts/font_engine.h"
#include "platform/frontends/headless/headless_pixels.h"
#include "platform/system/random.h"
#include "resources/program_module.h"
#include "tests/support/program_windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

// Fontconfig's configuration parser loses a few bytes once a process; not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

using platform::WindowHandle;

// The program on a pixel screen with the real fonts, started in a folder of courses.
class FontScreens : public testing::Test {
protected:
    FontScreens() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "varnok-pixels-XXXXXX").string();
        folder = std::filesystem::path(mkdtemp(pattern.data()));
        previous = std::filesystem::current_path();
        for (const char* name : {"deutsch.vkc", "русский.vkc", "日本語.vkc"}) {
            Course course;
            course.Reset(false);
            course.AddLesson(u"Basics");
            const std::u16string path = (folder / name).u16string();
            course.Write(path.c_str());
        }
        std::filesystem::current_path(folder);
        test::OpenProgramWindows(app);
        previousDialogs = platform::SetCommonDialogProvider(&dialogs);
    }
    ~FontScreens() override {
        platform::SetCommonDialogProvider(previousDialogs);
        test::CloseProgramWindows(app);
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }

    WindowHandle Page() const { return app.page->GetHandle(); }

    void ShowPage() {
        app.course->Reset(false);
        const int32_t lesson = app.course->AddLesson(u"Wörter");
        app.course->LessonAt(lesson)->AddEntry(
            new Entry(u"Привет, мир — 你好 — مرحبا", u"Hallo, Welt"));
        app.course->LessonAt(lesson)->AddEntry(new Entry(u"e\u0301té 👍🏽", u"summer"));
        app.course->AddLesson(u"Zahlen");
        app.course->currentLesson = 0;
        app.page->RefreshLessons();
        platform::ShowWindow(Page(), platform::ShowCommand::Show);
        platform::ActivateWindow(Page());
    }

    // Draws the screen and keeps it as build/artefacts/pixel-NAME.ppm.
    void Shot(const std::string& name) {
        system.FlushScreen();
        const std::filesystem::path artefacts =
            std::filesystem::path(VARNOK_BINARY_DIR) / "artefacts";
        std::filesystem::create_directories(artefacts);
        EXPECT_TRUE(platform::WritePpm(frontend.Pixels(),
                                       (artefacts / ("pixel-" + name + ".ppm")).string()));
    }

    static void Pump() {
        platform::Message m;
        while (platform::WaitForMessage(&m, nullptr, 0, 0)) {
            platform::TranslateKeys(&m);
            platform::DispatchToWindow(&m);
        }
    }

    std::unique_ptr<platform::TextEngine> engine = platform::MakeFontEngine();
    platform::HeadlessPixelFrontend frontend{engine.get(), 2.0};
    platform::Device system{&frontend};
    App& app = *TheProgram();
    platform::WindowDialogs dialogs;
    platform::CommonDialogProvider* previousDialogs = nullptr;
    std::filesystem::path folder, previous;
};

TEST_F(FontScreens, TheLearningPageShowsEveryScriptInsideItsField) {
    if (!engine)
        GTEST_SKIP() << "no font installed";
    ShowPage();
    Shot("learning-page");

    // The question's text is drawn, and only inside its field.
    platform::Rect field;
    platform::WindowRect(platform::DialogItem(Page(), LearningPage::QuestionFieldId), &field);
    const platform::Rgb fill = frontend.DevicePixel(field.right - 2, field.bottom - 2);
    int inside = 0;
    for (int y = field.top + 1; y < field.bottom - 1; ++y)
        for (int x = field.left + 1; x < field.right - 1; ++x)
            inside += !(frontend.DevicePixel(x, y) == fill);
    EXPECT_GT(inside, 50);
    const platform::Rgb page = platform::ToRgb(LearningPage::PageColour);
    for (int x = field.left; x < field.right; ++x)
        EXPECT_EQ(frontend.DevicePixel(x, field.bottom + 1), page) << x;
}

// Every screen a learner meets, kept as pictures of the build: the course list, the page with
// its answer, each dialog, the menu and the lesson box open.
TEST_F(FontScreens, EveryScreenIsKeptAsAPicture) {
    if (!engine)
        GTEST_SKIP() << "no font installed";
    Shot("course-list");
    ShowPage();
    platform::SendMessage(Page(), platform::Msg::Command,
                          platform::MakeWParam(LearningPage::ShowAnswerId, 0), 0);
    Shot("answer-shown");

    struct Modal {
        const char* name;
        std::function<void()> open;
    };
    auto command = [this](uint16_t id) {
        return [this, id] {
            platform::SendMessage(Page(), platform::Msg::Command, platform::MakeWParam(id, 0), 0);
        };
    };
    const Modal modals[] = {
        {"edit-lessons", command(LearningPage::EditLessonsCommand)},
        {"add-entries", command(LearningPage::AddEntriesCommand)},
        {"about", command(LearningPage::AboutCommand)},
        {"save-as", command(LearningPage::SaveAsCommand)},
        {"message-box",
         [this] {
             platform::ShowMessageBox(Page(), u"The course could not be saved: the disk is full.",
                                      u"Course save error", 0);
         }},
    };
    for (const Modal& modal : modals) {
        SCOPED_TRACE(modal.name);
        bool shown = false;
        frontend.QueueStep([&] {
            Shot(modal.name);
            shown = true;
            platform::EndDialog(platform::ActiveWindow(), 2);
        });
        modal.open();
        EXPECT_TRUE(shown);
    }

    // Renaming a lesson: its label edited in place over the list, by the R button's key.
    bool renamed = false;
    frontend.QueueStep([&] {
        frontend.QueueChar(U'r');
        frontend.QueueStep([&] {
            Shot("rename-lesson");
            renamed = true;
            frontend.QueueKey(platform::Key::Escape);
            frontend.QueueStep([&] { platform::EndDialog(platform::ActiveWindow(), 2); });
        });
    });
    platform::SendMessage(Page(), platform::Msg::Command,
                          platform::MakeWParam(LearningPage::EditLessonsCommand, 0), 0);
    EXPECT_TRUE(renamed);

    // The menu bar's first popup by F10, then the help inside the program (no desktop viewer
    // here) by F1, in one script: the loop runs until the script is used up.
    int shots = 0;
    frontend.QueueKey(platform::Key::F10);
    frontend.QueueKey(platform::Key::Down);
    frontend.QueueStep([&] {
        Shot("menu");
        ++shots;
    });
    frontend.QueueKey(platform::Key::Escape); // the popup
    frontend.QueueKey(platform::Key::Escape); // the menu bar
    frontend.QueueKey(platform::Key::F1);
    frontend.QueueStep([&] {
        Shot("help");
        ++shots;
    });
    frontend.QueueKey(platform::Key::Escape);
    Pump();
    EXPECT_EQ(shots, 2);
}

} // namespace
