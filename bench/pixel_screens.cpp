// The learning page drawn in pixels with the real fonts at twice the device's size: a full
// redraw, the start to the first drawn frame (also with a course of a million entries named at
// start), and a mark to the next question drawn.

#include "app/app.h"
#include "app/course_browser.h"
#include "bench/bench_files.h"
#include "framework/modeless_list.h"
#include "framework/window.h"
#include "learning/learning_page.h"
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/paint.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/device/device.h"
#include "platform/fonts/font_engine.h"
#include "platform/frontends/headless/headless_pixels.h"
#include "platform/system/random.h"
#include "resources/program_module.h"
#include "tests/support/program_windows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// The program's windows on a pixel screen, the page showing a lesson of many entries in
// several scripts.
class PixelProgram {
public:
    explicit PixelProgram(platform::TextEngine* engine, int entries = 10000)
        : frontend_(engine, 2.0), system_(&frontend_) {
        test::OpenProgramWindows(app_, false);
        const int32_t lesson = app_.course->AddLesson(u"Wörter");
        const char16_t* questions[] = {u"der Hund, die Hunde", u"собака, собаки", u"犬 (いぬ)",
                                       u"كلب", u"le chien 🐕"};
        for (int i = 0; i < entries; ++i)
            app_.course->LessonAt(lesson)->AddEntry(new Entry(
                questions[i % 5], (u"answer " + std::u16string(1, u'a' + i % 26)).c_str()));
        app_.course->currentLesson = 0;
        app_.page->RefreshLessons();
        platform::ShowWindow(Page(), platform::ShowCommand::Show);
        platform::ActivateWindow(Page());
        system_.FlushScreen();
    }
    ~PixelProgram() { test::CloseProgramWindows(app_); }

    platform::WindowHandle Page() const { return app_.page->GetHandle(); }
    platform::Device& System() { return system_; }

private:
    platform::HeadlessPixelFrontend frontend_;
    platform::Device system_;
    App& app_ = *TheProgram();
};

void BM_RedrawLearningPage(benchmark::State& state) {
    const std::unique_ptr<platform::TextEngine> engine = platform::MakeFontEngine();
    PixelProgram program(engine.get());
    for (auto _ : state) {
        platform::InvalidateArea(nullptr, nullptr, true);
        program.System().FlushScreen();
    }
}
BENCHMARK(BM_RedrawLearningPage)->Unit(benchmark::kMillisecond);

// From nothing to the first frame: the text engine, the window system, the program's windows
// and the page drawn.
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const std::unique_ptr<platform::TextEngine> engine = platform::MakeFontEngine();
        PixelProgram program(engine.get());
        benchmark::DoNotOptimize(program.Page());
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// A pixel front end that notes when its first frame goes out, and how many lessons the course
// held then (none: the frame came before the read).
class FirstFrameFrontend : public platform::HeadlessPixelFrontend {
public:
    FirstFrameFrontend(platform::TextEngine* engine, const Course& course)
        : HeadlessPixelFrontend(engine, 2.0), course_(course) {}
    void FlushPixels(platform::PixelSurface& surface) override {
        if (!shown) {
            shown = true;
            firstFrame = std::chrono::steady_clock::now();
            lessonsAtFirstFrame = course_.LessonCount();
        }
        HeadlessPixelFrontend::FlushPixels(surface);
    }
    bool shown = false;
    std::chrono::steady_clock::time_point firstFrame;
    int32_t lessonsAtFirstFrame = -1;

private:
    const Course& course_;
};

// A course of 1,000,000 German, Russian and Japanese entries named at start, as the command
// line names it: from nothing to the page's first frame (first_frame_ms: lowest, median,
// highest), which comes before the file is read, and to the page filled in (the manual time).
// Target: the first frame before the course is read, and no later than a start without one.
void BM_StartWithLargeCourse(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::u16string path =
        platform::ToUtf16(bench::CourseFile(bench::Letters::GermanRussianJapanese, 1));
    std::vector<double> firstFrames;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const std::unique_ptr<platform::TextEngine> engine = platform::MakeFontEngine();
        App& app = *TheProgram();
        FirstFrameFrontend frontend(engine.get(), *app.course);
        platform::Device system(&frontend);
        test::OpenProgramWindows(app, false);
        app.page->OpenDocumentAtStart(path.c_str());
        system.FlushScreen();
        const Clock::time_point filled = Clock::now();
        const bool loaded = app.course->LessonCount() == 1 &&
                            app.course->LessonAt(0)->EntryCount() == bench::CourseEntries;
        test::CloseProgramWindows(app);
        app.course->Reset(false);
        if (!loaded || !frontend.shown) {
            state.SkipWithError("the course did not open");
            return;
        }
        if (frontend.lessonsAtFirstFrame != 0) {
            state.SkipWithError("the first frame came after the course was read");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(filled - start).count());
        firstFrames.push_back(std::chrono::duration<double>(frontend.firstFrame - start).count() *
                              1000);
    }
    std::sort(firstFrames.begin(), firstFrames.end());
    state.counters["first_frame_ms_min"] = firstFrames.front();
    state.counters["first_frame_ms_median"] = firstFrames[firstFrames.size() / 2];
    state.counters["first_frame_ms_max"] = firstFrames.back();
}
BENCHMARK(BM_StartWithLargeCourse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// A mark as the Average button's key gives it, then the next question drawn, in a lesson of
// the given number of entries: the time must not grow with the lesson.
void BM_MarkToNextQuestionDrawn(benchmark::State& state) {
    const std::unique_ptr<platform::TextEngine> engine = platform::MakeFontEngine();
    PixelProgram program(engine.get(), int(state.range(0)));
    for (auto _ : state) {
        platform::SendMessage(program.Page(), platform::Msg::Command,
                              platform::MakeWParam(LearningPage::AverageId, 0), 0);
        program.System().FlushScreen();
    }
}
BENCHMARK(BM_MarkToNextQuestionDrawn)
    ->Arg(1000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

} // namespace

BENCHMARK_MAIN();
