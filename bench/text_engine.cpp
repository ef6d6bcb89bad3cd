// The text engine with warm caches: a screenful of text drawn at twice the device size, and
// measuring one line, as the pixel drawing does for every label on a redraw.

#include "platform/fonts/font_engine.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// 20 lines of 30 characters, Latin and Cyrillic words mixed.
std::vector<std::u32string> ScreenLines() {
    const std::u32string words[] = {U"Hund",  U"собака", U"Straße", U"дом",     U"Wörter",
                                    U"книга", U"learn",  U"время",  U"Fenster", U"ответ"};
    std::vector<std::u32string> lines;
    for (int line = 0; line < 20; ++line) {
        std::u32string text;
        for (int w = line; text.size() < 30; ++w)
            text += words[w % 10] + U" ";
        text.resize(30);
        lines.push_back(text);
    }
    return lines;
}

void BM_DrawScreen(benchmark::State& state) {
    auto engine = MakeFontEngine();
    if (!engine) {
        state.SkipWithError("no font");
        return;
    }
    const std::vector<std::u32string> lines = ScreenLines();
    PixelSurface surface;
    surface.Resize(480, 640, 2.0);
    const PixelClip clip{Rect{0, 0, 480, 640}};
    const FontSpec font;
    for (auto _ : state) {
        for (size_t i = 0; i < lines.size(); ++i)
            engine->Draw(surface, 2, 14 + 15.0 * static_cast<double>(i), lines[i], font,
                         Rgb{0, 0, 0}, clip);
        benchmark::DoNotOptimize(surface.Row(0));
    }
    state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_DrawScreen)->Unit(benchmark::kMicrosecond);

// Starting: fontconfig's chains, the first faces, and the first screen shaped and rasterised.
// Fontconfig's own configuration loads once a process, in the first iteration only.
void BM_StartAndDrawScreen(benchmark::State& state) {
    const std::vector<std::u32string> lines = ScreenLines();
    PixelSurface surface;
    surface.Resize(480, 640, 2.0);
    const PixelClip clip{Rect{0, 0, 480, 640}};
    for (auto _ : state) {
        auto engine = MakeFontEngine();
        if (!engine) {
            state.SkipWithError("no font");
            return;
        }
        for (size_t i = 0; i < lines.size(); ++i)
            engine->Draw(surface, 2, 14 + 15.0 * static_cast<double>(i), lines[i], FontSpec{},
                         Rgb{0, 0, 0}, clip);
        benchmark::DoNotOptimize(surface.Row(0));
    }
}
BENCHMARK(BM_StartAndDrawScreen)->Unit(benchmark::kMillisecond);

void BM_MeasureLine(benchmark::State& state) {
    auto engine = MakeFontEngine();
    if (!engine) {
        state.SkipWithError("no font");
        return;
    }
    const std::u32string line = ScreenLines()[3];
    const FontSpec font;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->Measure(line, font));
}
BENCHMARK(BM_MeasureLine);

// A line never measured before: split into runs and shaped.
void BM_MeasureNewLine(benchmark::State& state) {
    auto engine = MakeFontEngine();
    if (!engine) {
        state.SkipWithError("no font");
        return;
    }
    // More distinct lines than the engine keeps, so each one is shaped again.
    std::vector<std::u32string> lines;
    for (const std::u32string& line : ScreenLines()) {
        for (char32_t c = U'a'; c <= U'z'; ++c)
            for (char32_t d = U'a'; d <= U'z'; ++d)
                lines.push_back(line.substr(0, 28) + c + d);
    }
    const FontSpec font;
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine->Measure(lines[next], font));
        next = (next + 1) % lines.size();
    }
}
BENCHMARK(BM_MeasureNewLine);

} // namespace

BENCHMARK_MAIN();
