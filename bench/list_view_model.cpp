// The list view model under a large entry list: filling it, paging through it and finding
// what to draw.

#include "platform/controls/list_view_model.h"

#include "bench/course_generator.h"
#include "model/entry.h"
#include "model/lesson.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using platform::ListViewModel;
namespace RowState = platform::RowState;

constexpr int FilledRows = 100000;

ListViewModel Fill(int rows) {
    ListViewModel list({.singleSelection = true});
    list.InsertColumn(0, {u"A", 87});
    list.InsertColumn(1, {u"B", 87});
    list.InsertColumn(2, {u"R", 31, platform::ColumnAlign::Right});
    const std::u16string a = u"der Hund, des Hundes";
    const std::u16string b = u"the dog";
    for (int i = 0; i < rows; ++i) {
        list.InsertRow(i, a);
        list.SetRowText(i, 1, b);
        list.SetRowText(i, 2, u"50");
    }
    list.SetSelectionMark(0);
    return list;
}

// The entry list's fill: a row with column 0, then columns 1 and 2, for every entry.
void BM_FillRows(benchmark::State& state) {
    for (auto _ : state) {
        ListViewModel list = Fill(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(list.RowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillRows)->Arg(FilledRows)->Unit(benchmark::kMillisecond);

struct Counter : platform::ListViewListener {
    void OnRowChanged(const platform::ListRowChange&) override { ++changes; }
    int64_t changes = 0;
};

// The entry list's rows for a lesson of 1,000,000 German and Russian entries, with the memory
// they hold: the texts, and the storage beyond them (target: at most 64 bytes a row).
void BM_FillLessonRows(benchmark::State& state) {
    const Lesson& lesson = bench::GeneratedLesson(1000000);
    ListViewModel list({.singleSelection = true});
    list.InsertColumn(0, {u"A", 87});
    list.InsertColumn(1, {u"B", 87});
    list.InsertColumn(2, {u"R", 31, platform::ColumnAlign::Right});
    for (auto _ : state) {
        list.DeleteAllRows();
        for (int32_t i = 0; i < lesson.EntryCount(); ++i) {
            const Entry* entry = lesson.EntryAt(i);
            list.InsertRow(i, entry->textA != nullptr ? entry->textA : u"");
            list.SetRowText(i, 1, entry->textB != nullptr ? entry->textB : u"");
            list.SetRowText(i, 2, entry->scoreText);
        }
    }
    const double rows = lesson.EntryCount();
    state.counters["text_bytes_per_row"] = double(list.RowTextBytes()) / rows;
    state.counters["overhead_bytes_per_row"] = double(list.RowOverheadBytes()) / rows;
    state.SetItemsProcessed(state.iterations() * lesson.EntryCount());
}
BENCHMARK(BM_FillLessonRows)->Unit(benchmark::kMillisecond)->Iterations(5);

// Page Down through the whole list and back up, with a listener that counts the changes.
void BM_PageThrough(benchmark::State& state) {
    ListViewModel list = Fill(FilledRows);
    Counter counter;
    list.SetListener(&counter);
    list.SetViewRows(7);
    int64_t pages = 0;
    for (auto _ : state) {
        list.Key(platform::ListKey::PageDown);
        if (list.FocusRow() == FilledRows - 1)
            list.Key(platform::ListKey::Home);
        ++pages;
    }
    benchmark::DoNotOptimize(counter.changes);
    state.SetItemsProcessed(pages);
}
BENCHMARK(BM_PageThrough);

// What a paint asks: the rows in view and their texts, and the selected row.
void BM_VisibleRowsAndSelection(benchmark::State& state) {
    ListViewModel list = Fill(FilledRows);
    list.SetViewRows(7);
    list.SetRowState(FilledRows / 2, RowState::Selected | RowState::Focused,
                     RowState::Selected | RowState::Focused);
    list.EnsureVisible(FilledRows / 2);
    for (auto _ : state) {
        platform::RowRange range = list.VisibleRange();
        size_t chars = 0;
        for (int32_t row = range.first; row < range.last; ++row)
            for (int32_t column = 0; column < 3; ++column)
                chars += list.RowText(row, column).size();
        benchmark::DoNotOptimize(chars);
        benchmark::DoNotOptimize(list.FindNextRow(-1, RowState::Selected));
    }
}
BENCHMARK(BM_VisibleRowsAndSelection);

} // namespace

BENCHMARK_MAIN();
