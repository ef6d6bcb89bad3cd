// The list view model under a large entry list: filling it, paging through it and finding
// what to draw.

#include "platform/controls/list_view_model.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using platform::ListViewModel;
namespace RowState = platform::RowState;

constexpr int kRows = 100000;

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
BENCHMARK(BM_FillRows)->Arg(kRows)->Unit(benchmark::kMillisecond);

struct Counter : platform::ListViewListener {
    void OnRowChanged(const platform::ListRowChange&) override { ++changes; }
    int64_t changes = 0;
};

// Page Down through the whole list and back up, with a listener that counts the changes.
void BM_PageThrough(benchmark::State& state) {
    ListViewModel list = Fill(kRows);
    Counter counter;
    list.SetListener(&counter);
    list.SetViewRows(7);
    int64_t pages = 0;
    for (auto _ : state) {
        list.Key(platform::ListKey::PageDown);
        if (list.FocusRow() == kRows - 1)
            list.Key(platform::ListKey::Home);
        ++pages;
    }
    benchmark::DoNotOptimize(counter.changes);
    state.SetItemsProcessed(pages);
}
BENCHMARK(BM_PageThrough);

// What a paint asks: the rows in view and their texts, and the selected row.
void BM_VisibleRowsAndSelection(benchmark::State& state) {
    ListViewModel list = Fill(kRows);
    list.SetViewRows(7);
    list.SetRowState(kRows / 2, RowState::Selected | RowState::Focused,
                     RowState::Selected | RowState::Focused);
    list.EnsureVisible(kRows / 2);
    for (auto _ : state) {
        platform::RowRange range = list.VisibleRange();
        size_t chars = 0;
        for (int32_t row = range.first; row < range.last; ++row) {
            for (int32_t column = 0; column < 3; ++column)
                chars += list.RowText(row, column).size();
        }
        benchmark::DoNotOptimize(chars);
        benchmark::DoNotOptimize(list.FindNextRow(-1, RowState::Selected));
    }
}
BENCHMARK(BM_VisibleRowsAndSelection);

} // namespace

BENCHMARK_MAIN();
