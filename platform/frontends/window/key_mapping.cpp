#include "platform/frontends/window/key_mapping.h"

#include <iterator>

namespace platform {

namespace {

struct NamedKey {
    SDL_Keycode sdl;
    Key key;
};

constexpr NamedKey NamedKeys[] = {
    {SDLK_RETURN, Key::Enter},  {SDLK_KP_ENTER, Key::Enter},
    {SDLK_RETURN2, Key::Enter}, {SDLK_TAB, Key::Tab},
    {SDLK_ESCAPE, Key::Escape}, {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_DELETE, Key::Delete}, {SDLK_INSERT, Key::Insert},
    {SDLK_UP, Key::Up},         {SDLK_DOWN, Key::Down},
    {SDLK_LEFT, Key::Left},     {SDLK_RIGHT, Key::Right},
    {SDLK_HOME, Key::Home},     {SDLK_END, Key::End},
    {SDLK_PAGEUP, Key::PageUp}, {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_F1, Key::F1},         {SDLK_F2, Key::F2},
    {SDLK_F3, Key::F3},         {SDLK_F4, Key::F4},
    {SDLK_F5, Key::F5},         {SDLK_F6, Key::F6},
    {SDLK_F7, Key::F7},         {SDLK_F8, Key::F8},
    {SDLK_F9, Key::F9},         {SDLK_F10, Key::F10},
    {SDLK_F11, Key::F11},       {SDLK_F12, Key::F12},
};

// The keypad's keys with Num Lock off.
constexpr NamedKey KeypadKeys[] = {
    {SDLK_KP_8, Key::Up},          {SDLK_KP_2, Key::Down},     {SDLK_KP_4, Key::Left},
    {SDLK_KP_6, Key::Right},       {SDLK_KP_7, Key::Home},     {SDLK_KP_1, Key::End},
    {SDLK_KP_9, Key::PageUp},      {SDLK_KP_3, Key::PageDown}, {SDLK_KP_0, Key::Insert},
    {SDLK_KP_PERIOD, Key::Delete},
};

Key Find(const NamedKey* begin, const NamedKey* end, SDL_Keycode sdl) {
    for (const NamedKey* k = begin; k != end; ++k)
        if (k->sdl == sdl)
            return k->key;
    return Key::None;
}

InputEvent KeyEvent(Key key, uint8_t modifiers, char32_t ch = 0) {
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.key = key;
    event.modifiers = modifiers;
    event.ch = ch;
    return event;
}

} // namespace

uint8_t ModifiersOf(uint16_t sdlModifiers) {
    uint8_t modifiers = ModNone;
    if (sdlModifiers & KMOD_SHIFT)
        modifiers |= ModShift;
    if (sdlModifiers & KMOD_CTRL)
        modifiers |= ModCtrl;
    if (sdlModifiers & KMOD_ALT)
        modifiers |= ModAlt;
    return modifiers;
}

InputEvent KeyPressEvent(const SDL_Keysym& key) {
    const uint8_t modifiers = ModifiersOf(key.mod);
    Key named = Find(std::begin(NamedKeys), std::end(NamedKeys), key.sym);
    if (named == Key::None && !(key.mod & KMOD_NUM))
        named = Find(std::begin(KeypadKeys), std::end(KeypadKeys), key.sym);
    if (named == Key::Tab && (modifiers & ModShift))
        return KeyEvent(Key::BackTab, modifiers);
    if (named != Key::None)
        return KeyEvent(named, modifiers);

    // Without Ctrl or Alt a printable key types text, which SDL_TEXTINPUT brings.
    if (!(modifiers & (ModCtrl | ModAlt)))
        return {};
    const uint8_t alt = modifiers & ModAlt;
    char32_t letter = 0;
    if (key.sym >= SDLK_a && key.sym <= SDLK_z)
        letter = static_cast<char32_t>(key.sym);
    else if (key.sym > 0x7F && !(key.sym & SDLK_SCANCODE_MASK) && key.scancode >= SDL_SCANCODE_A &&
             key.scancode <= SDL_SCANCODE_Z)
        letter = U'a' + (key.scancode - SDL_SCANCODE_A);
    if (letter != 0 && (modifiers & ModCtrl)) {
        // A terminal sends Ctrl+letter as its control byte, Shift or not: Ctrl+H, Ctrl+I,
        // Ctrl+J and Ctrl+M arrive as the keys those bytes are.
        switch (letter) {
        case U'h':
            return KeyEvent(Key::Backspace, alt);
        case U'i':
            return KeyEvent(Key::Tab, alt);
        case U'j':
        case U'm':
            return KeyEvent(Key::Enter, alt);
        default:
            return KeyEvent(Key::Char, ModCtrl | alt, letter);
        }
    }
    if (letter != 0) // Alt+letter: ESC and the letter typed, a capital with Shift
        return KeyEvent(Key::Char, alt, (modifiers & ModShift) ? letter - 0x20 : letter);
    if (key.sym == SDLK_SPACE && (modifiers & ModCtrl))
        return KeyEvent(Key::Char, ModCtrl | alt, U' '); // the NUL byte
    // Any other key with Ctrl or Alt as a terminal reports it by its code: the key's own
    // character with every modifier.
    if (key.sym >= 0x20 && key.sym != 0x7F && !(key.sym & SDLK_SCANCODE_MASK) &&
        key.sym <= 0x10FFFF)
        return KeyEvent(Key::Char, modifiers, static_cast<char32_t>(key.sym));
    return {};
}

} // namespace platform
