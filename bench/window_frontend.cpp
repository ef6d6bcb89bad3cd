// The window front end's presentation without a display (SDL's dummy video driver): a full
// redraw of the screen at twice the device's size copied to the window and uploaded, and the
// small damage of a caret moving in an edit box.

#include "platform/frontends/window/window_frontend.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::unique_ptr<platform::WindowFrontend> OpenHeadless(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<platform::WindowFrontend> frontend = platform::WindowFrontend::Open(error);
    if (!frontend)
        state.SkipWithError(error.c_str());
    return frontend;
}

void PresentFullScreen(benchmark::State& state) {
    auto frontend = OpenHeadless(state);
    if (!frontend)
        return;
    platform::PixelSurface& surface = *frontend->Surface();
    frontend->FlushPixels(surface);
    uint32_t colour = 0;
    for (auto _ : state) {
        // A different image each time, as a page that changed everywhere.
        colour += 0x010203;
        for (int y = 0; y < surface.Height(); ++y)
            std::fill(surface.Row(y), surface.Row(y) + surface.Width(), colour);
        surface.AddDamage(platform::Rect{0, 0, surface.Width(), surface.Height()});
        frontend->FlushPixels(surface);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * surface.Width() *
                            surface.Height());
}
BENCHMARK(PresentFullScreen)->Unit(benchmark::kMillisecond);

void PresentCaretMove(benchmark::State& state) {
    auto frontend = OpenHeadless(state);
    if (!frontend)
        return;
    platform::PixelSurface& surface = *frontend->Surface();
    frontend->FlushPixels(surface);
    int x = 0;
    for (auto _ : state) {
        // A character typed: its cell redrawn and the caret one place on.
        x = (x + 6) % 200;
        surface.AddDamage(surface.ToSurface(platform::Rect{x, 40, x + 6, 53}));
        surface.SetCaret(platform::PixelSurface::Caret{true, x + 6, 40, 13});
        frontend->FlushPixels(surface);
    }
}
BENCHMARK(PresentCaretMove)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
