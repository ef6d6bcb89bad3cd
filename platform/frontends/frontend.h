#pragma once
// What a front end does for the window system: deliver input and show the cell grid.

#include "platform/render/cell_grid.h"
#include "platform/render/pixel_surface.h"
#include "platform/render/text_engine.h"

#include <cstdint>
#include <string>

namespace platform {

enum class Key : uint16_t {
    None,
    Char, // a typed character: InputEvent::ch
    Enter,
    Tab,
    BackTab,
    Escape,
    Backspace,
    Delete,
    Insert,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

enum KeyModifier : uint8_t {
    ModNone = 0,
    ModShift = 1,
    ModCtrl = 2,
    ModAlt = 4,
};

struct InputEvent {
    enum class Kind : uint8_t {
        None,
        Key,    // key, ch (for Key::Char), modifiers
        Click,  // a tap: x, y in screen units (cells of the 80 x 24 screen, or device pixels
                // of the 240 x 320 screen for a front end that shows pixels)
        Paste,  // text: the whole pasted text in UTF-8, line breaks as they came
        Resize, // width, height: the terminal's new size in cells (a pixel front end has
                // already resized its surface)
        Quit,   // the input source has ended (end of a test's script)
        End,    // the terminal closed or a termination signal came: end as Exit does, unasked
        Wheel,  // the mouse wheel turned over x, y (screen units): notches, > 0 away from the user
        Close,  // the window's close button: the active window is asked to close, and the
                // program's own window exits as its Exit does, error boxes included
    };
    Kind kind = Kind::None;
    Key key = Key::None;
    char32_t ch = 0;
    uint8_t modifiers = ModNone;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int wheel = 0;
    std::string text;
    // How many screens the front end had been handed (Flush calls) when the input came; 0 when
    // it does not tell. A tap on a window shown only after that is dropped.
    uint32_t frame = 0;
};

class Frontend {
public:
    virtual ~Frontend() = default;
    // Waits for the next input event when wait is true; otherwise returns false at once when
    // none is pending.
    virtual bool NextEvent(InputEvent& event, bool wait) = 0;
    // Shows the grid's changed rows and clears their marks.
    virtual void Flush(CellGrid& grid) = 0;
    // Text that the user copied or cut, in UTF-8, for a clipboard outside the program where
    // the front end has one. The program keeps its own copy either way.
    virtual void OfferClipboard(const std::string& text) { (void)text; }
    // What the program shows now (the open course), in UTF-8, for a desktop window's title.
    virtual void SetTitle(const std::string& title) { (void)title; }
    // The screen row that does not show just now (a terminal one row short leaves one out),
    // -1 when every row shows.
    virtual int HiddenScreenRow() const { return -1; }

    // A front end that shows pixels gives the window system its surface and text engine; the
    // window system then lays out in the device's pixels and draws into the surface instead of
    // the cell grid. Both stay owned by the front end.
    virtual PixelSurface* Surface() { return nullptr; }
    virtual TextEngine* Text() { return nullptr; }
    // Shows the surface's damage and caret, then clears the damage.
    virtual void FlushPixels(PixelSurface& surface) { (void)surface; }
};

} // namespace platform
