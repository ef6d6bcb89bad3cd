#pragma once
// Turns the window's SDL events into the input events of the window system: taps and wheel
// turns at device pixels, keys as the terminal delivers them, committed text as characters,
// the input method's composition, pastes from the desktop's clipboard and the close button.
// Pure apart from SDL's event types: the clipboard is read through a function, so that a
// test can map events without a display.

#include "platform/frontends/frontend.h"
#include "platform/frontends/window/screen_fit.h"

#include <SDL_events.h>

#include <functional>
#include <string>
#include <vector>

namespace platform {

// How the window's points (where SDL reports the pointer) map to the screen.
struct PointerPlace {
    ScreenFit fit;
    double pixelsPerPoint = 1.0; // the drawable's size over the window's size
};

class WindowInput {
public:
    // clipboardText: the desktop clipboard's text, empty when it holds none.
    explicit WindowInput(std::function<std::string()> clipboardText)
        : clipboardText_(std::move(clipboardText)) {}

    // Appends what the event gives (often nothing). modifiers: SDL's modifier state now, for
    // taps and wheel turns.
    void Map(const SDL_Event& event, const PointerPlace& place, uint16_t modifiers,
             std::vector<InputEvent>& out);

    // The screen that what the event gives answers (InputEvent::frame): the one handed over
    // when it came (handedOver), but for the second and later clicks of a double click the one
    // that its first click answered, so that a window the first click opened takes none of
    // them, however quickly it was drawn.
    uint32_t FrameOf(const SDL_Event& event, uint32_t handedOver);

    // The input method's text being composed (UTF-8), empty when none.
    const std::string& Composition() const { return composition_; }

private:
    void MapKeyDown(const SDL_Keysym& key, std::vector<InputEvent>& out);
    void MapText(const char* text, std::vector<InputEvent>& out);
    void MapWheel(const SDL_MouseWheelEvent& wheel, const PointerPlace& place, uint16_t modifiers,
                  std::vector<InputEvent>& out);

    std::function<std::string()> clipboardText_;
    std::string composition_;
    // The key press just delivered was a chord: the text SDL may send for the same press
    // (Alt+letter types the letter on some systems) is not typed.
    bool swallowText_ = false;
    // A press with Right Alt alone waits for the text of the same press: where the layout
    // makes Right Alt its AltGr, the text is a character of its own (`@` on German Q) and types;
    // where Right Alt is a plain Alt, the text is the key's own letter and the chord goes on.
    bool altGrPending_ = false;
    InputEvent altGrChord_;
    void SettleAltGr(std::vector<InputEvent>& out);
    float wheelRest_ = 0;     // a smooth scroll's part of a notch, kept for the next turn
    uint32_t clickFrame_ = 0; // the screen the last single click answered
};

} // namespace platform
