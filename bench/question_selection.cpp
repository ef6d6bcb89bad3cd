// The most a pick can cost: a lesson of 10,000 entries that are all Excellent, so every pick
// makes its full 1000 draws and ends exhausted.

#include <benchmark/benchmark.h>

#include "learning/question_selection.h"
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "model/string_heap.h"

namespace {

void PickWorstCase(benchmark::State& state) {
    StringHeap::Create();
    Course course;
    course.Reset(false);
    Lesson* lesson = course.LessonAt(course.AddLesson(u"All excellent"));
    for (int32_t i = 0; i < 10000; ++i) {
        auto* entry = new Entry(u"question", u"answer");
        entry->SetScore(ScoreExcellent);
        lesson->AddEntry(entry);
    }
    course.currentLesson = 0;
    QuestionSelection selection(course);
    selection.Initialise();
    for (auto _ : state) {
        selection.PickNextQuestion();
        benchmark::DoNotOptimize(selection.currentEntry);
    }
    if (selection.currentEntry != -1 || selection.questionText != EntriesExhaustedText)
        state.SkipWithError("the pick did not end exhausted");
    state.counters["draws_per_second"] =
        benchmark::Counter(double(PickTries), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(PickWorstCase)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
