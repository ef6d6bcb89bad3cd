// The window front end opened without a display (SDL's dummy video driver): the surface it
// owns, what it presents in the window, its resizing, its waking and its ending.

#include "platform/frontends/window/window_frontend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace platform {
namespace {

class WindowFrontendTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        frontend = WindowFrontend::Open(error);
        ASSERT_TRUE(frontend) << error;
    }
    void TearDown() override {
        frontend.reset();
        unsetenv("SDL_VIDEODRIVER");
    }

    // The window's pixel at (x, y) as 0x00RRGGBB.
    uint32_t Shown(int x, int y) const {
        SDL_Surface* target = SDL_GetWindowSurface(frontend->Window());
        uint32_t value = 0;
        std::memcpy(&value,
                    static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(y) * target->pitch +
                        static_cast<size_t>(x) * target->format->BytesPerPixel,
                    target->format->BytesPerPixel);
        uint8_t r = 0, g = 0, b = 0;
        SDL_GetRGB(value, target->format, &r, &g, &b);
        return PackRgb(Rgb{r, g, b});
    }
    void Fill(uint32_t colour) {
        PixelSurface& surface = *frontend->Surface();
        for (int y = 0; y < surface.Height(); ++y)
            std::fill(surface.Row(y), surface.Row(y) + surface.Width(), colour);
        surface.AddDamage(Rect{0, 0, surface.Width(), surface.Height()});
    }
    // Handles what the window has queued; the events delivered meanwhile.
    std::vector<InputEvent> Pending() {
        std::vector<InputEvent> events;
        InputEvent event;
        while (frontend->NextEvent(event, false))
            events.push_back(event);
        return events;
    }

    std::unique_ptr<WindowFrontend> frontend;
};

TEST_F(WindowFrontendTest, PresentsTheSurfaceWithTheCaretOverItAndFollowsTheWindowsSize) {
    PixelSurface& surface = *frontend->Surface();
    EXPECT_EQ(surface.Width(), 480);
    EXPECT_EQ(surface.Height(), 640);
    EXPECT_DOUBLE_EQ(surface.Scale(), 2.0);
    EXPECT_FALSE(frontend->Opened()); // opened when first shown

    Fill(0x336699);
    frontend->FlushPixels(surface);
    ASSERT_TRUE(frontend->Opened());
    EXPECT_TRUE(surface.Damage().Empty());
    EXPECT_EQ(Shown(0, 0), 0x336699u);
    EXPECT_EQ(Shown(479, 639), 0x336699u);

    // The caret: one device pixel wide, scaled, inverted over the image; the surface keeps
    // its own pixels, and the image comes back when the caret moves on.
    surface.SetCaret(PixelSurface::Caret{true, 10, 20, 13});
    frontend->FlushPixels(surface);
    EXPECT_EQ(Shown(20, 40), 0xCC9966u);
    EXPECT_EQ(Shown(21, 65), 0xCC9966u);
    EXPECT_EQ(Shown(22, 40), 0x336699u);
    EXPECT_EQ(Shown(20, 66), 0x336699u);
    EXPECT_EQ(surface.At(20, 40), 0x336699u);
    surface.SetCaret(PixelSurface::Caret{true, 30, 20, 13});
    frontend->FlushPixels(surface);
    EXPECT_EQ(Shown(20, 40), 0x336699u);
    EXPECT_EQ(Shown(60, 40), 0xCC9966u);
    surface.SetCaret(PixelSurface::Caret{});

    // Wider at the same height: the same surface, centred between borders.
    SDL_SetWindowSize(frontend->Window(), 800, 640);
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(frontend->Fit().left, 160);
    EXPECT_EQ(surface.Width(), 480);
    EXPECT_EQ(Shown(5, 5), PackRgb(BorderColour));
    EXPECT_EQ(Shown(795, 635), PackRgb(BorderColour));
    EXPECT_EQ(Shown(165, 5), 0x336699u);

    // Larger: the surface grows to scale 3 and the window system hears of it.
    SDL_SetWindowSize(frontend->Window(), 720, 960);
    const std::vector<InputEvent> events = Pending();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Resize);
    EXPECT_EQ(events[0].width, 720);
    EXPECT_EQ(events[0].height, 960);
    EXPECT_EQ(frontend->Surface()->Width(), 720);
    EXPECT_EQ(frontend->Surface()->Height(), 960);
    EXPECT_DOUBLE_EQ(frontend->Surface()->Scale(), 3.0);
}

TEST_F(WindowFrontendTest, AWatchedDescriptorWakesTheWaitAndASignalEndsIt) {
    frontend->FlushPixels(*frontend->Surface());
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    frontend->WatchDescriptor(pipeFds[0]);
    ASSERT_EQ(write(pipeFds[1], "x", 1), 1);
    InputEvent event;
    ASSERT_TRUE(frontend->NextEvent(event, true));
    EXPECT_EQ(event.kind, InputEvent::Kind::None);
    frontend->WatchDescriptor(-1);
    close(pipeFds[0]);
    close(pipeFds[1]);

    // A terminate signal is a request: the wait ends with End, and the process lives on.
    raise(SIGTERM);
    ASSERT_TRUE(frontend->NextEvent(event, true));
    EXPECT_EQ(event.kind, InputEvent::Kind::End);
}

TEST_F(WindowFrontendTest, CopiedTextReachesTheDesktopClipboardAndPastesBack) {
    frontend->FlushPixels(*frontend->Surface());
    frontend->OfferClipboard("Brot|bread");
    SDL_Event chord{};
    chord.type = SDL_KEYDOWN;
    chord.key.keysym.sym = SDLK_v;
    chord.key.keysym.mod = KMOD_LCTRL;
    SDL_PushEvent(&chord);
    const std::vector<InputEvent> events = Pending();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Paste);
    EXPECT_EQ(events[0].text, "Brot|bread");
}

} // namespace
} // namespace platform
