// A mark to the next question on the terminal's screen of cells, in lessons of a thousand and
// of a million entries: the time must not grow with the lesson (the progress line's counts are
// kept, not recounted).

#include "app/app.h"
#include "learning/learning_page.h"
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/device/device.h"
#include "platform/frontends/headless/headless_frontend.h"
#include "tests/support/program_windows.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_MarkToNextQuestionOnCells(benchmark::State& state) {
    platform::HeadlessFrontend frontend;
    platform::Device system(&frontend);
    App& app = *TheProgram();
    test::OpenProgramWindows(app, false);
    const int32_t lesson = app.course->AddLesson(u"Wörter");
    const char16_t* questions[] = {u"der Hund, die Hunde", u"собака, собаки", u"犬 (いぬ)"};
    for (int64_t i = 0; i < state.range(0); ++i)
        app.course->LessonAt(lesson)->AddEntry(
            new Entry(questions[i % 3], (u"answer " + std::u16string(1, u'a' + i % 26)).c_str()));
    app.course->currentLesson = 0;
    app.page->RefreshLessons();
    platform::ShowWindow(app.page->GetHandle(), platform::ShowCommand::Show);
    platform::ActivateWindow(app.page->GetHandle());
    system.FlushScreen();
    for (auto _ : state) {
        platform::SendMessage(app.page->GetHandle(), platform::Msg::Command,
                              platform::MakeWParam(LearningPage::AverageId, 0), 0);
        system.FlushScreen();
    }
    test::CloseProgramWindows(app);
}
BENCHMARK(BM_MarkToNextQuestionOnCells)
    ->Arg(1000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

} // namespace

BENCHMARK_MAIN();
