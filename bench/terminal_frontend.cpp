// The front end's pure work per input batch and per flush: decoding a large paste, mapping a
// screen's colours, and choosing what each cell shows.

#include "platform/frontends/terminal/cell_text.h"
#include "platform/frontends/terminal/colour_map.h"
#include "platform/frontends/terminal/input_decoder.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void DecodePaste(benchmark::State& state) {
    std::string text;
    while (text.size() < static_cast<size_t>(state.range(0)))
        text += "Wort|слово ü 日本\r";
    const std::string bytes = "\x1b[200~" + text + "\x1b[201~";
    for (auto _ : state) {
        platform::InputDecoder decoder;
        std::vector<platform::InputEvent> events;
        // As the terminal delivers it: a read of 4096 bytes at a time.
        for (size_t i = 0; i < bytes.size(); i += 4096)
            decoder.Feed(std::string_view(bytes).substr(i, 4096), events);
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}
BENCHMARK(DecodePaste)->Arg(16000)->Arg(1 << 20);

// Every cell of a screen in a different colour: the worst case of a full redraw.
void MapScreenColours(benchmark::State& state) {
    const auto depth = static_cast<platform::ColourDepth>(state.range(0));
    for (auto _ : state) {
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 80; ++x) {
                platform::Rgb fg{static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 10), 40};
                platform::Rgb bg{static_cast<uint8_t>(255 - x * 3), 200, static_cast<uint8_t>(y)};
                benchmark::DoNotOptimize(platform::MapColours(depth, fg, bg));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 80 * 24);
}
BENCHMARK(MapScreenColours)
    ->Arg(static_cast<int>(platform::ColourDepth::Basic8))
    ->Arg(static_cast<int>(platform::ColourDepth::Palette256))
    ->Arg(static_cast<int>(platform::ColourDepth::Direct));

int FixedWidth(char32_t ch) {
    return ch >= 0x3000 ? 2 : 1;
}

void ShowScreen(benchmark::State& state) {
    platform::CellGrid grid(80, 24);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x + 1 < 80; x += 2) {
            grid.Set(x, y, platform::Cell{y % 2 ? U'日' : U'ж'});
            grid.Set(x + 1, y, platform::Cell{y % 2 ? char32_t(0) : U'a'});
        }
    }
    for (auto _ : state) {
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 80; ++x)
                benchmark::DoNotOptimize(platform::ShowCell(grid, x, y, FixedWidth));
    }
    state.SetItemsProcessed(state.iterations() * 80 * 24);
}
BENCHMARK(ShowScreen);

} // namespace

BENCHMARK_MAIN();
