// What the window shows over the surface without a display (SDL's dummy video driver): an input
// method's composition drawn with the text engine at the caret and underlined, and the image
// restored when the composition is committed; the surface itself is never drawn into.

#include "platform/frontends/window/window_presenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

// Each character a 6 x 9 block of the colour asked for, from the baseline up.
class BlockText : public TextEngine {
public:
    FontMetrics Metrics(const FontSpec&) override { return FontMetrics{9, 3, 12}; }
    double Measure(std::u32string_view text, const FontSpec&) override {
        return 6.0 * static_cast<double>(text.size());
    }
    void Draw(PixelSurface& surface, double x, double baseline, std::u32string_view text,
              const FontSpec&, Rgb colour, const PixelClip& clip) override {
        drawn = std::u32string(text);
        const Rect block = surface.ToSurface(Rect{
            static_cast<int>(x), static_cast<int>(baseline) - 9,
            static_cast<int>(x) + 6 * static_cast<int>(text.size()), static_cast<int>(baseline)});
        for (int y = block.top; y < block.bottom; ++y)
            for (int px = block.left; px < block.right; ++px)
                if (clip.Allows(px, y))
                    surface.Row(y)[px] = PackRgb(colour);
    }
    std::u32string drawn;
};

class WindowPresenterTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, 480, 640, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        fit = FitScreen(480, 640);
        surface.Resize(fit.width, fit.height, fit.scale);
    }
    void TearDown() override {
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("SDL_VIDEODRIVER");
    }
    uint32_t Shown(int x, int y) const {
        SDL_Surface* target = SDL_GetWindowSurface(window);
        uint32_t value = 0;
        std::memcpy(&value,
                    static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(y) * target->pitch +
                        static_cast<size_t>(x) * target->format->BytesPerPixel,
                    target->format->BytesPerPixel);
        uint8_t r = 0, g = 0, b = 0;
        SDL_GetRGB(value, target->format, &r, &g, &b);
        return PackRgb(Rgb{r, g, b});
    }

    SDL_Window* window = nullptr;
    ScreenFit fit;
    PixelSurface surface;
    WindowPresenter presenter;
    BlockText text;
};

TEST_F(WindowPresenterTest, TheCompositionShowsAtTheCaretUnderlinedAndGoesWhenCommitted) {
    surface.SetCaret(PixelSurface::Caret{true, 50, 100, 13});
    ASSERT_TRUE(presenter.Present(window, surface, fit, "", &text));
    EXPECT_EQ(Shown(101, 201), 0x000000u); // the caret, inverted from white

    ASSERT_TRUE(presenter.Present(window, surface, fit, "你好", &text));
    EXPECT_EQ(text.drawn, U"你好");
    // Its text from the caret's place on (two blocks of 6 device pixels, one pixel in) ...
    EXPECT_EQ(Shown(2 * 51 + 1, 2 * 105), 0x000000u);
    EXPECT_EQ(Shown(2 * 62, 2 * 105), 0x000000u);
    // ... on a white ground, underlined on its last row (the line's height and a pixel each
    // side: 14 device pixels).
    EXPECT_EQ(Shown(2 * 51, 2 * 100), 0xFFFFFFu);
    EXPECT_EQ(Shown(2 * 55, 2 * 113 + 1), 0x000000u);
    EXPECT_EQ(Shown(2 * 55, 2 * 112), 0xFFFFFFu);
    // The surface stays the window system's own.
    EXPECT_EQ(surface.At(2 * 55, 2 * 105), 0xFFFFFFu);

    // Committed: the image shows again.
    ASSERT_TRUE(presenter.Present(window, surface, fit, "", &text));
    EXPECT_EQ(Shown(2 * 55, 2 * 105), 0xFFFFFFu);
    EXPECT_EQ(Shown(2 * 55, 2 * 113 + 1), 0xFFFFFFu);
}

TEST_F(WindowPresenterTest, WithoutATextEngineNothingIsDrawnForTheComposition) {
    ASSERT_TRUE(presenter.Present(window, surface, fit, "", nullptr));
    ASSERT_TRUE(presenter.Present(window, surface, fit, "ni", nullptr));
    for (int x = 0; x < 480; x += 7)
        EXPECT_EQ(Shown(x, 10), 0xFFFFFFu) << x;
}

} // namespace
} // namespace platform
