// The list view window under a large entry list: opening, refilling and closing the entry list
// of Edit Lessons on a lesson of 1,000,000 German and Russian entries through the messages the
// dialog sends, paging through it with the keyboard, and repainting after a key.

#include "bench/course_generator.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "platform/controls/control_styles.h"
#include "platform/controls/list_view.h"
#include "platform/controls/list_view_calls.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/virtual_keys.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/device/device.h"
#include "platform/dialogs/dialogs.h"
#include "platform/frontends/headless/headless_frontend.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace platform;

constexpr int FilledRows = 100000;
constexpr int LessonEntries = 1000000;

const DialogItemTemplate Items[] = {
    {ControlClass::ListView, 1002, nullptr, 4, 49, 152, 92,
     Style::Visible | Style::TabStop | Style::Border | ListViewStyle::Report |
         ListViewStyle::SingleSelection | ListViewStyle::ShowSelectionAlways},
};
const DialogTemplate Template{
    Style::Popup | Style::Visible, 0, 0, 0, 160, 165, u"Entries", 8, u"Sans", Items};

LResult Proc(WindowHandle, uint32_t message, WParam, LParam) {
    return message == Msg::InitDialog ? 1 : 0;
}

// A dialog with the entry list, its three columns and `rows` rows made through messages.
struct EntryList {
    HeadlessFrontend frontend;
    Device system{&frontend};
    WindowHandle dialog = CreateDialogFromTemplate(nullptr, &Template, nullptr, Proc, 0);
    WindowHandle list = DialogItem(dialog, 1002);

    explicit EntryList(int rows) {
        SendMessage(list, ListViewMsg::SetExtendedStyle, 0, ListViewExStyle::FullRowSelect);
        ListInsertColumn(list, 0, ListColumnAlign::Left, 87, u"A");
        ListInsertColumn(list, 1, ListColumnAlign::Left, 87, u"B");
        ListInsertColumn(list, 2, ListColumnAlign::Right, 31, u"R");
        Fill(rows);
        SetFocus(list);
        system.UpdateScreen();
    }

    // What the dialog sends for each entry of a lesson: the row with text A, then B and the
    // score's text.
    void Fill(const Lesson& lesson) {
        for (int32_t i = 0; i < lesson.EntryCount(); ++i) {
            const Entry* entry = lesson.EntryAt(i);
            ListInsertRow(list, i, entry->textA != nullptr ? entry->textA : u"");
            ListSetRowText(list, i, 1, entry->textB != nullptr ? entry->textB : u"");
            ListSetRowText(list, i, 2, entry->scoreText);
        }
        SendMessage(list, ListViewMsg::SetSelectionMark, 0, 0);
    }

    void Fill(int rows) {
        for (int32_t i = 0; i < rows; ++i) {
            ListInsertRow(list, i, u"der Hund, des Hundes");
            ListSetRowText(list, i, 1, u"the dog");
            ListSetRowText(list, i, 2, u"50");
        }
        SendMessage(list, ListViewMsg::SetSelectionMark, 0, 0);
    }
};

// The whole fill of the entry list: delete all, then a row and two column texts per entry.
void BM_FillThroughMessages(benchmark::State& state) {
    EntryList entries(0);
    for (auto _ : state) {
        SendMessage(entries.list, ListViewMsg::DeleteAllRows, 0, 0);
        entries.Fill(static_cast<int>(state.range(0)));
        entries.system.UpdateScreen();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillThroughMessages)->Arg(FilledRows)->Unit(benchmark::kMillisecond);

// Opening the entry list on the lesson: the list view made with its columns, filled and
// painted. Target: at most 150 ms.
void BM_OpenEntryList(benchmark::State& state) {
    const Lesson& lesson = bench::GeneratedLesson(LessonEntries);
    for (auto _ : state) {
        auto entries = std::make_unique<EntryList>(0);
        entries->Fill(lesson);
        entries->system.UpdateScreen();
        state.PauseTiming();
        entries.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lesson.EntryCount());
}
BENCHMARK(BM_OpenEntryList)->Unit(benchmark::kMillisecond)->Iterations(5);

// The refill after an Edit, Delete or Add: all rows deleted, the lesson's rows sent again, the
// list painted. Target: at most 100 ms.
void BM_RefillEntryList(benchmark::State& state) {
    const Lesson& lesson = bench::GeneratedLesson(LessonEntries);
    EntryList entries(0);
    entries.Fill(lesson);
    for (auto _ : state) {
        SendMessage(entries.list, ListViewMsg::DeleteAllRows, 0, 0);
        entries.Fill(lesson);
        entries.system.UpdateScreen();
    }
    state.SetItemsProcessed(state.iterations() * lesson.EntryCount());
}
BENCHMARK(BM_RefillEntryList)->Unit(benchmark::kMillisecond)->Iterations(5);

// Closing: the dialog with the filled list destroyed.
void BM_CloseEntryList(benchmark::State& state) {
    const Lesson& lesson = bench::GeneratedLesson(LessonEntries);
    for (auto _ : state) {
        state.PauseTiming();
        auto entries = std::make_unique<EntryList>(0);
        entries->Fill(lesson);
        state.ResumeTiming();
        entries.reset();
    }
}
BENCHMARK(BM_CloseEntryList)->Unit(benchmark::kMillisecond)->Iterations(5);

// One page down through the key message, and the repaint that shows it.
void BM_PageDownAndPaint(benchmark::State& state) {
    EntryList entries(FilledRows);
    bool down = true;
    int pages = 0;
    for (auto _ : state) {
        SendMessage(entries.list, Msg::KeyDown, down ? VirtualKey::Next : VirtualKey::Home, 1);
        entries.system.UpdateScreen();
        if (down && ++pages == 1000) {
            down = false;
            pages = 0;
        } else if (!down) {
            down = true;
        }
    }
}
BENCHMARK(BM_PageDownAndPaint)->Unit(benchmark::kMicrosecond);

// A row down and the repaint, in the middle of the list.
void BM_KeyAndRedraw(benchmark::State& state) {
    EntryList entries(FilledRows);
    SendMessage(entries.list, Msg::KeyDown, VirtualKey::End, 1);
    bool up = true;
    for (auto _ : state) {
        SendMessage(entries.list, Msg::KeyDown, up ? VirtualKey::Up : VirtualKey::Down, 1);
        entries.system.UpdateScreen();
        up = !up;
    }
}
BENCHMARK(BM_KeyAndRedraw)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
