// The window's keys against the terminal's: each key press, mapped without a display, gives
// the event that the terminal front end decodes from the bytes a terminal sends for that key.

#include "platform/frontends/terminal/input_decoder.h"
#include "platform/frontends/window/key_mapping.h"
#include "platform/frontends/window/window_input.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

namespace platform {
namespace {

// Checks that the window front end and the terminal front end give programs the same key events.
// Each case pairs an SDL key press with the bytes a terminal sends; the press goes through
// KeyPressEvent, the bytes through an InputDecoder, and ExpectSame compares the results. Typed
// text takes a second path, WindowInput::Map, held against the same decoder. The decoder is fed
// and then expired, so that input it may still be holding, such as a lone escape byte, comes out;
// anything but exactly one event gives a default InputEvent.
InputEvent Decoded(const std::string& bytes) {
    InputDecoder decoder;
    std::vector<InputEvent> out;
    decoder.Feed(bytes, out);
    decoder.Expire(out);
    return out.size() == 1 ? out[0] : InputEvent{};
}

// The scancode stays unknown unless a case depends on the physical key, as Ctrl+C on a Cyrillic
// layout does.
SDL_Keysym Press(SDL_Keycode sym, uint16_t mod = KMOD_NONE,
                 SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Keysym key{};
    key.sym = sym;
    key.mod = mod;
    key.scancode = scancode;
    return key;
}

// EXPECT rather than ASSERT, so that one failing case reports each field that differs. Only the
// key fields are compared, not positions or text.
void ExpectSame(const InputEvent& window, const InputEvent& terminal) {
    EXPECT_EQ(window.kind, terminal.kind);
    EXPECT_EQ(window.key, terminal.key);
    EXPECT_EQ(window.ch, terminal.ch);
    EXPECT_EQ(window.modifiers, terminal.modifiers);
}

TEST(WindowKeys, EachKeyArrivesAsTheTerminalDeliversIt) {
    // Bytes can carry less than the press: Ctrl+Shift+S is the single byte 0x13, and Ctrl+M is the
    // same "\r" as Enter, so the window has to give up the same distinctions. In the longer
    // sequences the modifier number is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl:
    // Shift+Alt+Left has 1 + 1 + 2 = 4. Alt+F is split into two literals because "\x1bf" would be
    // read as one hex escape.
    const struct {
        const char* what;
        SDL_Keysym key;
        std::string terminal; // what a terminal sends for the same key
    } cases[] = {
        {"Enter", Press(SDLK_RETURN), "\r"},
        {"keypad Enter", Press(SDLK_KP_ENTER), "\r"},
        {"Escape", Press(SDLK_ESCAPE), "\x1b"},
        {"Alt+Escape", Press(SDLK_ESCAPE, KMOD_LALT), "\x1b\x1b"},
        {"Backspace", Press(SDLK_BACKSPACE), "\x7f"},
        {"Alt+Backspace", Press(SDLK_BACKSPACE, KMOD_LALT), "\x1b\x7f"},
        {"Tab", Press(SDLK_TAB), "\t"},
        {"Shift+Tab", Press(SDLK_TAB, KMOD_LSHIFT), "\x1b[Z"},
        {"Ctrl+Shift+Tab", Press(SDLK_TAB, KMOD_LSHIFT | KMOD_RCTRL), "\x1b[1;5Z"},
        {"Ctrl+Tab", Press(SDLK_TAB, KMOD_LCTRL), "\x1b[27;5;9~"},
        {"Ctrl+Enter", Press(SDLK_RETURN, KMOD_LCTRL), "\x1b[27;5;13~"},
        {"F1", Press(SDLK_F1), "\x1bOP"},
        {"F2", Press(SDLK_F2), "\x1bOQ"},
        {"F10", Press(SDLK_F10), "\x1b[21~"},
        {"Shift+F12", Press(SDLK_F12, KMOD_RSHIFT), "\x1b[24;2~"},
        {"Up", Press(SDLK_UP), "\x1b[A"},
        {"Ctrl+Up", Press(SDLK_UP, KMOD_LCTRL), "\x1b[1;5A"},
        {"Shift+Alt+Left", Press(SDLK_LEFT, KMOD_LSHIFT | KMOD_LALT), "\x1b[1;4D"},
        {"Home", Press(SDLK_HOME), "\x1b[H"},
        {"End", Press(SDLK_END), "\x1b[F"},
        {"Page Down", Press(SDLK_PAGEDOWN), "\x1b[6~"},
        {"Delete", Press(SDLK_DELETE), "\x1b[3~"},
        {"Insert", Press(SDLK_INSERT), "\x1b[2~"},
        {"keypad 8, Num Lock off", Press(SDLK_KP_8), "\x1b[A"},
        {"keypad point, Num Lock off", Press(SDLK_KP_PERIOD), "\x1b[3~"},
        {"Ctrl+A", Press(SDLK_a, KMOD_LCTRL), "\x01"},
        {"Ctrl+Shift+S", Press(SDLK_s, KMOD_LCTRL | KMOD_LSHIFT), "\x13"},
        {"Ctrl+H", Press(SDLK_h, KMOD_LCTRL), "\x08"},
        {"Ctrl+I", Press(SDLK_i, KMOD_LCTRL), "\t"},
        {"Ctrl+M", Press(SDLK_m, KMOD_LCTRL), "\r"},
        {"Ctrl+Alt+X", Press(SDLK_x, KMOD_LCTRL | KMOD_LALT), "\x1b\x18"},
        {"Alt+F", Press(SDLK_f, KMOD_LALT),
         "\x1b"
         "f"},
        {"Alt+Shift+F", Press(SDLK_f, KMOD_LALT | KMOD_LSHIFT),
         "\x1b"
         "F"},
        {"Ctrl+Space", Press(SDLK_SPACE, KMOD_LCTRL), std::string(1, '\0')},
        {"Ctrl+1", Press(SDLK_1, KMOD_LCTRL), "\x1b[27;5;49~"},
        {"Alt+Shift+1", Press(SDLK_1, KMOD_LALT | KMOD_LSHIFT), "\x1b[49;4u"},
        {"Ctrl+C on a Cyrillic layout", Press(0x0441, KMOD_LCTRL, SDL_SCANCODE_C), "\x03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const InputEvent terminal = Decoded(c.terminal);
        // Without this, a sequence the decoder doesn't understand could agree with a press the
        // window ignores, and the case would prove nothing.
        ASSERT_NE(terminal.kind, InputEvent::Kind::None);
        ExpectSame(KeyPressEvent(c.key), terminal);
    }
}

// Keypad 8 gives nothing here because Num Lock is on and it types a digit; with Num Lock off it is
// Up in the test above.
TEST(WindowKeys, TypedCharactersComeAsTextNotAsKeyPresses) {
    // A key press without Ctrl or Alt gives nothing itself: its text follows, so that every
    // layout and input method types what it shows. Lone modifiers give nothing either.
    for (const SDL_Keysym& key :
         {Press(SDLK_a), Press(SDLK_a, KMOD_LSHIFT), Press(SDLK_1, KMOD_RSHIFT), Press(SDLK_SPACE),
          Press(SDLK_KP_8, KMOD_NUM), Press(SDLK_q, KMOD_MODE), Press(SDLK_LSHIFT, KMOD_LSHIFT),
          Press(SDLK_RCTRL, KMOD_RCTRL), Press(SDLK_LALT, KMOD_LALT)})
        EXPECT_EQ(KeyPressEvent(key).kind, InputEvent::Kind::None) << key.sym;

    // The text itself: each code point as the terminal delivers the same UTF-8.
    WindowInput input([] { return std::string(); });
    // One to four bytes of UTF-8 each, and one event each: "😀" is four bytes but a single
    // character.
    for (const std::string text : {"a", "E", "ü", "猫", "😀"}) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::snprintf(event.text.text, sizeof event.text.text, "%s", text.c_str());
        std::vector<InputEvent> out;
        input.Map(event, PointerPlace{}, KMOD_NONE, out);
        ASSERT_EQ(out.size(), 1u) << text;
        ExpectSame(out[0], Decoded(text));
    }
}

} // namespace
} // namespace platform
