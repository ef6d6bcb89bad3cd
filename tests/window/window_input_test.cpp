// The window's events without a display: where the screen sits in windows of several sizes,
// taps and wheel turns at device pixels, the input method's composition, pastes from the
// desktop's clipboard, chords that type no text, and the close button.

#include "platform/frontends/window/screen_fit.h"
#include "platform/frontends/window/window_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace platform {
namespace {

TEST(ScreenFit, TheScreenIsScaledToFitAndCentred) {
    const struct {
        int width, height;
        ScreenFit fit;
    } cases[] = {
        {480, 640, {2.0, 0, 0, 480, 640}},     // the first size: twice the device
        {240, 320, {1.0, 0, 0, 240, 320}},     // the device's own size
        {800, 640, {2.0, 160, 0, 480, 640}},   // wider: border left and right
        {480, 900, {2.0, 0, 130, 480, 640}},   // taller: border above and below
        {600, 700, {2.1875, 37, 0, 525, 700}}, // a fractional scale
        {720, 960, {3.0, 0, 0, 720, 960}},     // high resolution: the drawable's pixels
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const ScreenFit fit = FitScreen(c.width, c.height);
        EXPECT_DOUBLE_EQ(fit.scale, c.fit.scale);
        EXPECT_EQ(fit.left, c.fit.left);
        EXPECT_EQ(fit.top, c.fit.top);
        EXPECT_EQ(fit.width, c.fit.width);
        EXPECT_EQ(fit.height, c.fit.height);
    }
    // A window dragged to nothing still has a screen to draw.
    const ScreenFit tiny = FitScreen(0, 0);
    EXPECT_GT(tiny.width, 0);
    EXPECT_GT(tiny.height, 0);
}

SDL_Event ButtonDown(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

PointerPlace Place(int width, int height, double pixelsPerPoint = 1.0) {
    return PointerPlace{FitScreen(width, height), pixelsPerPoint};
}

TEST(WindowInput, ATapArrivesAtTheDevicePixelUnderThePointer) {
    const struct {
        const char* what;
        PointerPlace place;
        int x, y;       // window points
        bool delivered; // false: on the border
        int deviceX, deviceY;
    } cases[] = {
        {"top left, scale 2", Place(480, 640), 0, 0, true, 0, 0},
        {"bottom right, scale 2", Place(480, 640), 479, 639, true, 239, 319},
        {"inside, scale 2", Place(480, 640), 101, 51, true, 50, 25},
        {"left border", Place(800, 640), 159, 300, false, 0, 0},
        {"first column after the border", Place(800, 640), 160, 300, true, 0, 150},
        {"right border", Place(800, 640), 640, 300, false, 0, 0},
        {"border above", Place(480, 900), 200, 129, false, 0, 0},
        {"below the border above", Place(480, 900), 200, 131, true, 100, 0},
        {"fractional scale", Place(600, 700), 37 + 219, 350, true, 100, 160},
        {"high resolution: a point is two pixels", Place(960, 1280, 2.0), 120, 160, true, 60, 80},
    };
    WindowInput input([] { return std::string(); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<InputEvent> out;
        input.Map(ButtonDown(c.x, c.y), c.place, KMOD_LSHIFT, out);
        if (!c.delivered) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].kind, InputEvent::Kind::Click);
        EXPECT_EQ(out[0].x, c.deviceX);
        EXPECT_EQ(out[0].y, c.deviceY);
        EXPECT_EQ(out[0].modifiers, ModShift);
    }
    // Only the left button taps.
    std::vector<InputEvent> out;
    input.Map(ButtonDown(10, 10, SDL_BUTTON_RIGHT), Place(480, 640), KMOD_NONE, out);
    EXPECT_TRUE(out.empty());
}

SDL_Event Wheel(float preciseY, int x, int y, bool flipped = false) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.preciseY = preciseY;
    event.wheel.y = static_cast<Sint32>(preciseY);
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return event;
}

TEST(WindowInput, TheWheelTurnsWholeNotchesAtThePointer) {
    WindowInput input([] { return std::string(); });
    std::vector<InputEvent> out;
    input.Map(Wheel(1, 200, 100), Place(800, 640), KMOD_NONE, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, InputEvent::Kind::Wheel);
    EXPECT_EQ(out[0].wheel, 1); // away from the user
    EXPECT_EQ(out[0].x, 20);
    EXPECT_EQ(out[0].y, 50);

    // A flipped (natural) direction is turned back; a smooth scroll adds up to whole notches.
    out.clear();
    input.Map(Wheel(2, 100, 100, true), Place(480, 640), KMOD_NONE, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].wheel, -2);
    out.clear();
    input.Map(Wheel(0.5f, 100, 100), Place(480, 640), KMOD_NONE, out);
    EXPECT_TRUE(out.empty());
    input.Map(Wheel(0.5f, 100, 100), Place(480, 640), KMOD_NONE, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].wheel, 1);
    // Over the border nothing scrolls.
    out.clear();
    input.Map(Wheel(1, 10, 100), Place(800, 640), KMOD_NONE, out);
    EXPECT_TRUE(out.empty());
}

SDL_Event KeyDown(SDL_Keycode sym, uint16_t mod, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.keysym.scancode = scancode;
    return event;
}

SDL_Event Text(Uint32 type, const char* text) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_TEXTINPUT)
        std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
    else
        std::snprintf(event.edit.text, sizeof event.edit.text, "%s", text);
    return event;
}

TEST(WindowInput, AnInputMethodComposesThenCommitsCharacters) {
    WindowInput input([] { return std::string(); });
    std::vector<InputEvent> out;
    input.Map(Text(SDL_TEXTEDITING, "ni"), Place(480, 640), KMOD_NONE, out);
    EXPECT_EQ(input.Composition(), "ni");
    // Keys while composing belong to the input method.
    input.Map(KeyDown(SDLK_BACKSPACE, KMOD_NONE), Place(480, 640), KMOD_NONE, out);
    EXPECT_TRUE(out.empty());
    input.Map(Text(SDL_TEXTINPUT, "你好"), Place(480, 640), KMOD_NONE, out);
    EXPECT_EQ(input.Composition(), "");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].key, Key::Char);
    EXPECT_EQ(out[0].ch, U'你');
    EXPECT_EQ(out[1].ch, U'好');
    // After the commit the keys are the program's again.
    out.clear();
    input.Map(KeyDown(SDLK_BACKSPACE, KMOD_NONE), Place(480, 640), KMOD_NONE, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].key, Key::Backspace);
}

TEST(WindowInput, AChordTypesNoTextAndPasteTakesTheDesktopClipboard) {
    std::string clipboard;
    WindowInput input([&clipboard] { return clipboard; });
    std::vector<InputEvent> out;
    // Alt+F is a chord: the "f" the system may send for the same press is not typed.
    input.Map(KeyDown(SDLK_f, KMOD_LALT), Place(480, 640), KMOD_LALT, out);
    input.Map(Text(SDL_TEXTINPUT, "f"), Place(480, 640), KMOD_LALT, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].ch, U'f');
    EXPECT_EQ(out[0].modifiers, ModAlt);

    // Ctrl+V with text on the clipboard: a paste, cleaned as a terminal's paste is.
    clipboard = "Brot|bread\n\x1b[31mred\x07";
    for (const SDL_Event& chord :
         {KeyDown(SDLK_v, KMOD_LCTRL), KeyDown(SDLK_v, KMOD_LCTRL | KMOD_LSHIFT),
          KeyDown(SDLK_INSERT, KMOD_LSHIFT)}) {
        out.clear();
        input.Map(chord, Place(480, 640), KMOD_NONE, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].kind, InputEvent::Kind::Paste);
        EXPECT_EQ(out[0].text, "Brot|bread\n[31mred");
    }
    // An empty clipboard leaves the chord to the program, which pastes its own copy.
    clipboard.clear();
    out.clear();
    input.Map(KeyDown(SDLK_v, KMOD_LCTRL), Place(480, 640), KMOD_NONE, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, InputEvent::Kind::Key);
    EXPECT_EQ(out[0].ch, U'v');
    EXPECT_EQ(out[0].modifiers, ModCtrl);
}

// Right Alt is AltGr on many layouts and a plain Alt on others: what the layout types with it
// decides. Each row is one press: its key, its modifiers, the text SDL sends (null: none, the
// key is released next) and what arrives.
TEST(WindowInput, AltGrTypesWhatTheLayoutGivesAndRightAltStaysAlt) {
    struct Case {
        const char* layout;
        SDL_Keycode sym;
        uint16_t mod;
        const char* text;
        char32_t ch;
        uint8_t modifiers;
    };
    const Case cases[] = {
        {"German AltGr+Q", SDLK_q, KMOD_RALT, "@", U'@', ModNone},
        {"German AltGr+<", SDLK_LESS, KMOD_RALT, "|", U'|', ModNone},
        {"German AltGr+E", SDLK_e, KMOD_RALT, "€", U'€', ModNone},
        {"German AltGr+7", SDLK_7, KMOD_RALT, "{", U'{', ModNone},
        {"Polish AltGr+Shift+A", SDLK_a, KMOD_RALT | KMOD_LSHIFT, "Ą", U'Ą', ModNone},
        {"French AltGr+à", 0xE0, KMOD_RALT, "@", U'@', ModNone},
        {"US Right Alt+B", SDLK_b, KMOD_RALT, "b", U'b', ModAlt},
        {"US Right Alt+Shift+B", SDLK_b, KMOD_RALT | KMOD_LSHIFT, "B", U'B', ModAlt},
        {"US Right Alt+B, no text", SDLK_b, KMOD_RALT, nullptr, U'b', ModAlt},
        {"German Left Alt+Q", SDLK_q, KMOD_LALT, "q", U'q', ModAlt},
        {"Ctrl+Right Alt+Q", SDLK_q, KMOD_RALT | KMOD_LCTRL, "@", U'q', ModCtrl | ModAlt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        WindowInput input([] { return std::string(); });
        std::vector<InputEvent> out;
        input.Map(KeyDown(c.sym, c.mod), Place(480, 640), c.mod, out);
        if (c.text != nullptr)
            input.Map(Text(SDL_TEXTINPUT, c.text), Place(480, 640), c.mod, out);
        SDL_Event up{};
        up.type = SDL_KEYUP;
        input.Map(up, Place(480, 640), c.mod, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].key, Key::Char);
        EXPECT_EQ(out[0].ch, c.ch);
        EXPECT_EQ(out[0].modifiers, c.modifiers);
    }
}

TEST(WindowInput, TheCloseButtonAsksToCloseAsExitDoes) {
    WindowInput input([] { return std::string(); });
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    for (const SDL_Event& event : {close, quit}) {
        std::vector<InputEvent> out;
        input.Map(event, Place(480, 640), KMOD_NONE, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].kind, InputEvent::Kind::Close);
    }
}

// The second click of a double click answers the screen its first click answered: a page that
// the first click opened, drawn before the second came, takes no tap from it.
TEST(WindowInput, TheClicksOfADoubleClickAnswerTheScreenOfTheFirst) {
    WindowInput input([] { return std::string(); });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    const auto click = [](Uint8 clicks, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event = ButtonDown(10, 10, button);
        event.button.clicks = clicks;
        return event;
    };
    const struct {
        SDL_Event event;
        uint32_t handedOver;
        uint32_t frame;
    } steps[] = {
        {click(1), 3, 3}, {click(2), 5, 3}, // the page the first click opened is on screen 4
        {click(3), 6, 3}, {key, 6, 6},      {click(2, SDL_BUTTON_RIGHT), 6, 6},
        {click(1), 7, 7}, // a new click answers what it sees
        {click(2), 7, 7},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.handedOver);
        EXPECT_EQ(input.FrameOf(step.event, step.handedOver), step.frame);
    }
}

} // namespace
} // namespace platform
