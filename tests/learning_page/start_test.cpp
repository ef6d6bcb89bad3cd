// Start-up, the page's colours and screen, and the whole run from WinMain to the exit code.

#include "page_fixture.h"

#include "framework/modeless_list.h"
#include "platform/core/paint.h"
#include "platform/device/device.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/named_mutex.h"
#include "session/session.h"

#include <sys/stat.h>

#include <cstdio>

namespace {

platform::ColorRef BrushColour(platform::LResult brush) {
    platform::ColorRef colour = 0;
    EXPECT_TRUE(platform::GetBrushColour(reinterpret_cast<platform::BrushHandle>(brush), &colour));
    return colour;
}

} // namespace

TEST_F(PageTest, StartUpShowsTheBrowserAndKeepsThePageHidden) {
    EXPECT_TRUE(platform::IsWindowVisible(Frame()));
    EXPECT_FALSE(platform::IsWindowVisible(Page()));
    EXPECT_EQ(platform::GetFocus(), app.browser->GetHandle());
    ASSERT_EQ(ModelessList.size, 1);
    EXPECT_EQ(ModelessList.data[0], Page());
    EXPECT_EQ(app.mainWindow, app.page);
    EXPECT_EQ(page().mainPage, 1);
    EXPECT_NE(page().menuBar, nullptr);
    // The untitled default course is on the page, ready for New.
    EXPECT_EQ(LessonBoxSelection(), 0);
    EXPECT_EQ(ItemText(LearningPage::QuestionFieldId), EmptyCourseText);
    EXPECT_EQ(page().selection.currentEntry, -1);
    EXPECT_EQ(page().selection.previousEntry, -1);
}

TEST_F(PageTest, ButtonsAndStaticTextsGetThePageColours) {
    const platform::PaintContext dc = platform::AcquirePaintContext(Page());
    const struct {
        uint32_t message;
        int item;
        platform::ColorRef colour;
    } queries[] = {
        {platform::Msg::CtlColorButton, LearningPage::ShowAnswerId, LearningPage::ButtonColour},
        {platform::Msg::CtlColorStatic, 1012, LearningPage::PageColour},
    };
    for (const auto& query : queries) {
        platform::SetBackgroundMode(dc, platform::BackgroundMode::Opaque);
        const platform::LResult brush =
            platform::SendMessage(Page(), query.message, reinterpret_cast<platform::WParam>(dc),
                                  reinterpret_cast<platform::LParam>(Item(query.item)));
        EXPECT_EQ(BrushColour(brush), query.colour) << query.message;
        EXPECT_EQ(platform::CurrentBackgroundMode(dc), platform::BackgroundMode::Transparent);
    }
    platform::ReleasePaintContext(Page(), dc);
    // Other colour queries get the default processing.
    EXPECT_EQ(platform::SendMessage(Page(), platform::Msg::CtlColorEdit, 0, 0) ==
                  reinterpret_cast<platform::LResult>(page().pageBrush),
              false);
}

// The learning page at 80 x 24 with a course open and the answer shown: every control in its
// place with its whole text, the done button above and the menu bar with the key legend below.
TEST_F(PageTest, ScreenOfTheLearningPage) {
    WriteCourse("words.vkc", {{u"Animals", {{u"the dog", u"der Hund"}}}, {u"Food", {}}});
    ChooseDocument(PathOf("words.vkc"));
    Command(LearningPage::ShowAnswerId);
    system.UpdateScreen();
    const std::vector<std::string> expected = {
        " Varnok  words.vkc  A -> B  1 entry: 0 known, 1 to learn                   [ok] ",
        "┌──────────────────────────────────────────────────────────────────────────────┐",
        "│                    Animals                             ▼                     │",
        "│                                                                              │",
        "│ 1. Read the question                                                         │",
        "│                                                                              │",
        "│ │the dog                                                                  │  │",
        "│ │                                                                         │  │",
        "│ │                                                                         │  │",
        "│                                                                              │",
        "│ 2. Say/think the answer                                                      │",
        "│                                                                              │",
        "│ 3.   [      Show answer       ]                                              │",
        "│                                                                              │",
        "│ │der Hund                                                                 │  │",
        "│ │                                                                         │  │",
        "│ │                                                                         │  │",
        "│                                                                              │",
        "│ 4. Mark your knowledge                                                       │",
        "│                                                                              │",
        "│      [    Excellent     ]   [     Average      ]   [       Bad        ]      │",
        "│                                                                              │",
        "└──────────────────────────────────────────────────────────────────────────────┘",
    };
    const std::vector<std::string> screen = platform::ScreenLines(system.Screen());
    ASSERT_EQ(screen.size(), 24u);
    EXPECT_EQ(std::vector<std::string>(screen.begin(), screen.begin() + 23), expected)
        << platform::ScreenText(system.Screen());
    // The menu bar's buttons; the key legend after them is the shell's.
    EXPECT_EQ(screen[23].rfind(" File  Course  Lesson ", 0), 0u) << screen[23];

    // The page's background between the controls is its own colour.
    EXPECT_EQ(system.Screen().At(70, 4).bg, platform::ToRgb(LearningPage::PageColour));
    EXPECT_EQ(system.Screen().At(4, 4).bg, platform::ToRgb(LearningPage::PageColour))
        << "static texts share the page's colour";
    // The words learned are read-only text: as dark as the labels, on the page's colour.
    for (const int row : {6, 14}) {
        EXPECT_EQ(system.Screen().At(4, row).fg, (platform::Rgb{0, 0, 0})) << row;
        EXPECT_EQ(system.Screen().At(4, row).fg, system.Screen().At(4, 4).fg) << row;
        EXPECT_EQ(system.Screen().At(4, row).bg, platform::ToRgb(LearningPage::PageColour));
    }
}

// ---- the whole run, in a child process: the program's name is held once per process ----

namespace {

// A process that WinMain returned from ends with its result plus this, so that a result is
// never mistaken for a process that died on its way (the sanitizers end one with 1).
constexpr int Returned = 100;

// Runs WinMain on a headless window system whose script is the given steps, in a private
// runtime folder, and ends the process with Returned + its result.
[[noreturn]] void RunProgram(std::function<void(platform::HeadlessFrontend&)> script,
                             bool anotherCopyRuns) {
    std::string pattern = (std::filesystem::temp_directory_path() / "varnok-run-XXXXXX").string();
    const char* runtime = mkdtemp(pattern.data());
    if (runtime == nullptr)
        std::_Exit(90);
    setenv("XDG_RUNTIME_DIR", runtime, 1);
    ModelessList.SetSize(0); // what earlier tests of this process left
    if (anotherCopyRuns)
        platform::CreateNamedMutex(u"ZLibStartMutext");
    int code = 0;
    {
        platform::HeadlessFrontend frontend;
        platform::Device system{&frontend};
        platform::ScriptedDialogs dialogs;
        script(frontend);
        code = WinMain(ProgramInstance(), nullptr, u"", 0);
    }
    std::filesystem::remove_all(runtime);
    std::exit(Returned + code);
}

} // namespace

TEST(ProgramRun, ExitFromTheBrowserEndsTheProcessWithZero) {
    EXPECT_EXIT(RunProgram(
                    [](platform::HeadlessFrontend& frontend) {
                        frontend.QueueStep([] {
                            App& app = *TheProgram();
                            // Started: the browser shows, the page waits hidden.
                            if (!platform::IsWindowVisible(app.browser->frame.GetHandle()) ||
                                platform::IsWindowVisible(app.page->GetHandle()) ||
                                ModelessList.size != 1 ||
                                ModelessList.data[0] != app.page->GetHandle())
                                std::_Exit(80);
                            platform::SendMessage(app.browser->frame.GetHandle(),
                                                  platform::Msg::Command, 1, 0);
                        });
                    },
                    false),
                testing::ExitedWithCode(Returned + 0), "");
}

TEST(ProgramRun, WithoutACourseObjectStartUpIsRefused) {
    EXPECT_EXIT(RunProgram(
                    [](platform::HeadlessFrontend& frontend) {
                        App& app = *TheProgram();
                        delete app.session; // as if its allocation had failed
                        app.session = nullptr;
                        app.course = nullptr;
                        frontend.QueueStep([] { std::_Exit(81); });
                    },
                    false),
                testing::ExitedWithCode(Returned + 1), "");
}

TEST(ProgramRun, ASecondCopyEndsWithOneAndMakesNoWindow) {
    EXPECT_EXIT(RunProgram(
                    [](platform::HeadlessFrontend& frontend) {
                        frontend.QueueStep([] { std::_Exit(81); });
                    },
                    true),
                testing::ExitedWithCode(Returned + 1), "");
}
