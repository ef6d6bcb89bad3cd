// Redrawing the screen after a key: a full-screen dialog of the learning page's size with its
// static texts and buttons on coloured brushes.

#include "platform/controls/control_styles.h"
#include "platform/core/message_loop.h"
#include "platform/core/paint.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/device/device.h"
#include "platform/dialogs/dialogs.h"
#include "platform/frontends/headless/headless_frontend.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

constexpr uint32_t Visible = Style::Visible;
// The rectangles are x, y, width, height inside the 160 by 165 page: the Bad button ends at 107 +
// 39 = 146 across and 141 + 14 = 155 down. Just the four buttons carry TabStop, so these are the
// stops for the Tab key that the benchmark queues.
const DialogItemTemplate Items[] = {
    {ControlClass::Static, 1012, u"1. Read the question", 5, 21, 60, 8, Visible},
    {ControlClass::Static, 1007, u"Der Hund", 5, 34, 150, 24, Visible},
    {ControlClass::Static, 1013, u"2. Say/think the answer", 5, 65, 78, 8, Visible},
    {ControlClass::Static, 1014, u"3.", 5, 84, 7, 8, Visible},
    {ControlClass::Button, 1009, u"Show answer", 14, 81, 52, 14, Visible | Style::TabStop},
    {ControlClass::Static, 1008, u"The dog", 5, 97, 150, 24, Visible},
    {ControlClass::Static, 1015, u"4. Mark your knowledge", 5, 127, 79, 8, Visible},
    {ControlClass::Button, 1017, u"Excellent", 15, 141, 39, 14, Visible | Style::TabStop},
    {ControlClass::Button, 1011, u"Average", 61, 141, 39, 14, Visible | Style::TabStop},
    {ControlClass::Button, 1010, u"Bad", 107, 141, 39, 14, Visible | Style::TabStop},
};
const DialogTemplate Page{Visible | Style::Popup, 0, 0, 0, 160, 165, u"Varnok", 8, nullptr, Items};

// PageProc is a plain function that gets no pointer to the benchmark's locals, so the brushes live
// here. RedrawAfterKey sets both before it creates the dialog.
BrushHandle pageBrush = nullptr;
BrushHandle buttonBrush = nullptr;

// A nonzero result marks the message as answered, and 0 leaves it to the dialog's default
// handling. For the two colour messages the result is the brush itself.
LResult PageProc(WindowHandle dialog, uint32_t message, WParam wParam, LParam) {
    switch (message) {
    case Msg::InitDialog:
        return 1;
    case Msg::Paint: {
        PaintRecord paint;
        PaintContext dc = StartPainting(dialog, &paint);
        Rect client;
        ClientRect(dialog, &client);
        // The previous object goes back before painting finishes, so the context is not handed
        // back with pageBrush still selected.
        GraphicsObject old = SelectGraphicsObject(dc, pageBrush);
        Rectangle(dc, client.left, client.top, client.right, client.bottom);
        SelectGraphicsObject(dc, old);
        FinishPainting(dialog, &paint);
        return 1;
    }
    case Msg::CtlColorButton:
    case Msg::CtlColorStatic:
        // wParam carries the control's paint context. Transparent mode lets the returned brush
        // show behind the letters instead of a box in the text background colour.
        SetBackgroundMode(reinterpret_cast<PaintContext>(wParam), BackgroundMode::Transparent);
        return reinterpret_cast<LResult>(message == Msg::CtlColorButton ? buttonBrush : pageBrush);
    default:
        return 0;
    }
}

// Empties the message queue and returns without waiting for more. The dialog sees each message
// first, and one it has handled, such as a Tab that moves the focus, must not be dispatched a
// second time.
void Drain(WindowHandle dialog) {
    Message m;
    while (PollMessage(&m, nullptr, 0, 0, 1))
        if (!HandleDialogMessage(dialog, &m)) {
            TranslateKeys(&m);
            DispatchToWindow(&m);
        }
}

void RedrawAfterKey(benchmark::State& state, bool wholeScreen) {
    HeadlessFrontend frontend;
    Device system(&frontend);
    pageBrush = MakeSolidBrush(MakeRgb(204, 204, 255));
    buttonBrush = MakeSolidBrush(MakeRgb(192, 176, 176));
    const WindowHandle page = CreateDialogFromTemplate(nullptr, &Page, nullptr, PageProc, 0);
    // The first drawing happens before the timed loop, so the iterations measure redraws and not
    // the opening of the dialog.
    system.UpdateScreen();
    for (auto _ : state) {
        frontend.QueueKey(Key::Tab);
        Drain(page);
        // Without this call, the flush has just the areas that handling the key invalidated.
        if (wholeScreen)
            InvalidateArea(nullptr, nullptr, true);
        system.FlushScreen();
    }
    // Reading a cell of the result keeps the drawn screen observable to the optimiser.
    benchmark::DoNotOptimize(system.Screen().At(0, 0));
}

void BM_FullScreenRedrawAfterKey(benchmark::State& state) {
    RedrawAfterKey(state, true);
}
void BM_FocusChangeRedraw(benchmark::State& state) {
    RedrawAfterKey(state, false);
}

} // namespace

BENCHMARK(BM_FullScreenRedrawAfterKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FocusChangeRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
