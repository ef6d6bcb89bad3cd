/*
 * Maps one SDL event at a time to zero or more InputEvents, appended to the caller's list in the
 * order they are to be handled. A key press and the text SDL sends for it arrive as separate
 * events, so state kept between calls decides which of the two counts: a chord may be held back
 * until the next event, or the text after it dropped. The composition, the fraction of a wheel
 * notch and the screen answered by the first click also outlive a call. Pointer positions go
 * through DrawableToDevice, and a tap or wheel turn on the border gives nothing.
 */
#include "platform/frontends/window/window_input.h"

#include "platform/frontends/input_text.h"
#include "platform/frontends/window/key_mapping.h"

#include <cmath>
#include <string_view>

namespace platform {

namespace {

InputEvent CloseEvent() {
    InputEvent event;
    event.kind = InputEvent::Kind::Close;
    return event;
}

// Half a point is added to aim at the point's middle: at 2 pixels per point, x = 10 becomes
// drawable pixel 21, which at scale 2 with no left border is device column 10.
bool DeviceAt(const PointerPlace& place, int x, int y, Point& device) {
    return DrawableToDevice(place.fit, (x + 0.5) * place.pixelsPerPoint,
                            (y + 0.5) * place.pixelsPerPoint, device);
}

// Ctrl+V and Ctrl+Shift+V, the desktop's paste chords, and Shift+Insert.
bool IsPasteChord(const SDL_Keysym& key) {
    const uint8_t modifiers = ModifiersOf(key.mod);
    // The key's place counts as well as its symbol, so a layout without a Latin V can paste too.
    // Shift is not tested here, which lets both Ctrl chords through.
    if (key.sym == SDLK_v || key.scancode == SDL_SCANCODE_V)
        return (modifiers & ModCtrl) && !(modifiers & ModAlt);
    return key.sym == SDLK_INSERT && modifiers == ModShift;
}

} // namespace

// Map calls this before handling an event that is not the awaited text, so the held chord keeps
// its place ahead of what that event gives.
void WindowInput::SettleAltGr(std::vector<InputEvent>& out) {
    if (!altGrPending_)
        return;
    altGrPending_ = false;
    out.push_back(altGrChord_);
}

uint32_t WindowInput::FrameOf(const SDL_Event& event, uint32_t handedOver) {
    if (event.type != SDL_MOUSEBUTTONDOWN || event.button.button != SDL_BUTTON_LEFT)
        return handedOver;
    // Zero means that no click has been recorded yet. If a first click answers screen 7 and the
    // program then shows screen 8, the second click (clicks == 2) still gets 7.
    if (event.button.clicks <= 1 || clickFrame_ == 0)
        clickFrame_ = handedOver;
    return clickFrame_;
}

void WindowInput::Map(const SDL_Event& event, const PointerPlace& place, uint16_t modifiers,
                      std::vector<InputEvent>& out) {
    if (altGrPending_ && event.type == SDL_TEXTINPUT) {
        altGrPending_ = false;
        char32_t ch = 0;
        const std::string_view text = event.text.text;
        // The text must be a single ASCII character equal to the chord's, with case folded by the
        // 0x20 bit: Q (0x51) and q (0x71) match, while @ gives 0x60 and is typed as text.
        const bool ownLetter = DecodeUtf8(text, ch) == text.size() && ch < 0x80 &&
                               (ch | 0x20) == (altGrChord_.ch | 0x20);
        if (ownLetter) {
            out.push_back(altGrChord_);
            swallowText_ = false;
            return;
        }
        swallowText_ = false;
        MapText(event.text.text, out);
        return;
    }
    SettleAltGr(out);
    switch (event.type) {
    case SDL_QUIT:
        out.push_back(CloseEvent());
        return;
    case SDL_WINDOWEVENT:
        // The close button does what Exit does: a save that fails says so, and Varnok stays.
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            out.push_back(CloseEvent());
        return;
    case SDL_KEYDOWN:
        // A chord that brought no text must not swallow the text of a later press.
        swallowText_ = false;
        MapKeyDown(event.key.keysym, out);
        return;
    case SDL_KEYUP:
        swallowText_ = false;
        return;
    case SDL_TEXTINPUT:
        // Committed text ends the composition even when the text itself is dropped; otherwise
        // MapKeyDown would go on ignoring keys.
        composition_.clear();
        if (swallowText_) {
            swallowText_ = false;
            return;
        }
        MapText(event.text.text, out);
        return;
    case SDL_TEXTEDITING:
        composition_ = event.edit.text;
        return;
    case SDL_TEXTEDITING_EXT:
        composition_ = event.editExt.text ? event.editExt.text : "";
        return;
    case SDL_MOUSEBUTTONDOWN: {
        if (event.button.button != SDL_BUTTON_LEFT)
            return;
        Point device;
        if (!DeviceAt(place, event.button.x, event.button.y, device))
            return; // on the border: no control is there
        InputEvent tap;
        tap.kind = InputEvent::Kind::Click;
        tap.x = device.x;
        tap.y = device.y;
        tap.modifiers = ModifiersOf(modifiers);
        out.push_back(tap);
        return;
    }
    case SDL_MOUSEWHEEL:
        MapWheel(event.wheel, place, modifiers, out);
        return;
    default:
        return;
    }
}

void WindowInput::MapKeyDown(const SDL_Keysym& key, std::vector<InputEvent>& out) {
    // While an input method composes, the keys are its own.
    if (!composition_.empty())
        return;
    if (IsPasteChord(key)) {
        const std::string text = clipboardText_ ? clipboardText_() : std::string();
        if (!text.empty()) {
            InputEvent paste;
            paste.kind = InputEvent::Kind::Paste;
            paste.text = SanitizePaste(text, MaxPasteBytes);
            out.push_back(std::move(paste));
            swallowText_ = true;
            return;
        }
        // An empty desktop clipboard: the chord goes on, and the program pastes its own copy.
    }
    InputEvent event = KeyPressEvent(key);
    if (event.kind == InputEvent::Kind::None)
        return;
    swallowText_ = event.key == Key::Char;
    // Shift and the lock keys are not listed, so Shift with Right Alt waits for its text too; with
    // one of these held, the chord goes out at once.
    const uint16_t others = KMOD_CTRL | KMOD_LALT | KMOD_GUI;
    if (event.key == Key::Char && (key.mod & KMOD_RALT) && !(key.mod & others)) {
        altGrPending_ = true;
        altGrChord_ = event;
        return;
    }
    out.push_back(event);
}

// Gives one key event per code point, so a committed word becomes several. Line breaks and tabs
// are dropped with the other control characters: "a\nb" types a and b.
void WindowInput::MapText(const char* text, std::vector<InputEvent>& out) {
    std::string_view rest = text ? text : "";
    while (!rest.empty()) {
        char32_t ch = 0;
        size_t used = DecodeUtf8(rest, ch);
        if (used == 0)
            break; // cut inside a character: nothing more to read
        rest.remove_prefix(used);
        // Control characters are no text; the rest types as the terminal's keys do.
        if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || ch > 0x10FFFF ||
            (ch >= 0xD800 && ch <= 0xDFFF))
            continue;
        InputEvent typed;
        typed.kind = InputEvent::Kind::Key;
        typed.key = Key::Char;
        typed.ch = ch;
        out.push_back(typed);
    }
}

void WindowInput::MapWheel(const SDL_MouseWheelEvent& wheel, const PointerPlace& place,
                           uint16_t modifiers, std::vector<InputEvent>& out) {
    float turn = wheel.preciseY != 0 ? wheel.preciseY : static_cast<float>(wheel.y);
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
        turn = -turn;
    wheelRest_ += turn;
    // Truncation towards zero works alike in both directions: three turns of 0.4 give one notch
    // and leave 0.2, and -1.5 gives -1 and leaves -0.5.
    const int notches = static_cast<int>(std::trunc(wheelRest_));
    if (notches == 0)
        return;
    // Whole notches are used up before the place is checked, so turns made over the border do not
    // pile up and scroll later.
    wheelRest_ -= static_cast<float>(notches);
    Point device;
    if (!DeviceAt(place, wheel.mouseX, wheel.mouseY, device))
        return;
    InputEvent event;
    event.kind = InputEvent::Kind::Wheel;
    event.x = device.x;
    event.y = device.y;
    event.wheel = notches;
    event.modifiers = ModifiersOf(modifiers);
    out.push_back(event);
}

} // namespace platform
