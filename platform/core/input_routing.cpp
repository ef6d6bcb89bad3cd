/*
 * Turns front-end events into queued messages, and answers which window lies under a cell and
 * which one needs painting next. RouteInput offers an event to the shell first, then picks a
 * target from the focus, the active window or the cell, and appends to system.input through Push.
 * No window procedure is called from here: TakeNext in the message loop takes the messages later
 * and drops those whose window has gone by then. Hit testing walks children from the front, the
 * search for invalid windows from the back.
 */
#include "platform/core/input_routing.h"
#include "platform/core/paint.h"
#include "platform/core/screen_rows.h"

#include "platform/core/message_loop.h"
#include "platform/core/virtual_keys.h"
#include "platform/core/window_internal.h"
#include "platform/core/windows.h"
#include "platform/render/geometry.h"
#include "platform/system/utf.h"

#include <string>

namespace platform::internal {
namespace {

// Splits a key event into a virtual key (the result) and the typed text (character, 0 for none). A
// result of 0 means the key has no code here, and RouteInput then drops the event.
uint32_t VirtualKeyOf(const InputEvent& event, char32_t* character) {
    *character = 0;
    switch (event.key) {
    case Key::Char: {
        const char32_t ch = event.ch;
        // A chord with Ctrl or Alt is a command, never text: the key message carries the
        // modifiers, and no character follows it.
        if (!(event.modifiers & (ModCtrl | ModAlt)))
            *character = ch;
        // Letters share one code for both cases, that of the capital: 'a' (97) gives 65. The case
        // survives in character, which TranslateKeys reads.
        if (ch >= U'a' && ch <= U'z')
            return static_cast<uint32_t>(ch - 32);
        if ((ch >= U'A' && ch <= U'Z') || (ch >= U'0' && ch <= U'9') || ch == U' ')
            return static_cast<uint32_t>(ch);
        // Other characters have no key code of their own, so the text travels in character alone.
        return VirtualKey::Packet;
    }
    case Key::Enter:
        *character = U'\r';
        return VirtualKey::Return;
    case Key::Tab:
    case Key::BackTab:
        *character = U'\t';
        return VirtualKey::Tab;
    case Key::Escape:
        *character = 0x1B;
        return VirtualKey::Escape;
    case Key::Backspace:
        *character = 0x08;
        return VirtualKey::Back;
    case Key::Delete:
        return VirtualKey::Delete;
    case Key::Insert:
        return VirtualKey::Insert;
    case Key::Up:
        return VirtualKey::Up;
    case Key::Down:
        return VirtualKey::Down;
    case Key::Left:
        return VirtualKey::Left;
    case Key::Right:
        return VirtualKey::Right;
    case Key::Home:
        return VirtualKey::Home;
    case Key::End:
        return VirtualKey::End;
    case Key::PageUp:
        return VirtualKey::Prior;
    case Key::PageDown:
        return VirtualKey::Next;
    default:
        // The offset relies on F1 to F12 being consecutive in Key: F5 gives VirtualKey::F1 + 4. F1
        // itself is turned into Msg::Help by RouteInput before it gets this far.
        if (event.key >= Key::F1 && event.key <= Key::F12)
            return VirtualKey::F1 +
                   (static_cast<uint32_t>(event.key) - static_cast<uint32_t>(Key::F1));
        return 0;
    }
}

// The time stamp is the tick, which WaitForMessage advances once for each message it hands out; it
// is not clock time.
void Push(WindowSystem& system, WindowHandle window, uint32_t message, WParam wParam, LParam lParam,
          char32_t character, uint8_t modifiers) {
    Message m;
    m.window = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = system.tick;
    m.character = character;
    m.modifiers = modifiers;
    system.input.push_back(m);
}

// Children are listed front to back, so the first visible one that contains the cell hides those
// behind it. The search descends into that child alone, and the window itself is the answer when
// no child is hit.
WindowHandle Deepest(WindowSystem& system, WindowHandle window, Point cell) {
    const WindowRecord* record = system.Find(window);
    if (!record)
        return nullptr;
    for (WindowHandle child : record->children) {
        const WindowRecord* c = system.Find(child);
        if (c && (c->style & Style::Visible) && ScreenCells(system, *c).Contains(cell))
            return Deepest(system, child, cell);
    }
    return window;
}

void Visit(WindowSystem& system, WindowHandle window, WindowHandle* found) {
    const WindowRecord* record = system.Find(window);
    if (!record || !(record->style & Style::Visible) || *found)
        return;
    if (record->invalid) {
        *found = window;
        return;
    }
    // Siblings are visited from the back to the front, so the rearmost invalid window is found
    // first. A hidden window ends the walk for its whole subtree, which stays invalid until it is
    // shown.
    for (auto it = record->children.rbegin(); it != record->children.rend(); ++it)
        Visit(system, *it, found);
}

bool TopLevelDisabled(WindowSystem& system, WindowHandle window) {
    const WindowRecord* top = system.Find(TopLevelOf(system, window));
    return top && (top->style & Style::Disabled);
}

} // namespace

WindowHandle WindowAtCell(WindowSystem& system, Point cell) {
    const WindowRecord* desk = system.Find(system.Desktop());
    for (WindowHandle top : desk->children) {
        const WindowRecord* r = system.Find(top);
        if (r && (r->style & Style::Visible) && ScreenCells(system, *r).Contains(cell))
            return Deepest(system, top, cell);
    }
    return nullptr;
}

WindowHandle FirstInvalidWindow(WindowSystem& system) {
    WindowHandle found = nullptr;
    Visit(system, system.Desktop(), &found);
    return found;
}

void RouteInput(WindowSystem& system, const InputEvent& event) {
    // The shell comes before every other rule, so an event it takes neither queues a message nor
    // changes the clipboard or the quit state.
    if (system.shell && system.shell->TakeInput(event))
        return;
    switch (event.kind) {
    case InputEvent::Kind::Key: {
        // A disabled window (the owner of a modal dialog) takes no key, even when active.
        if (event.key == Key::F1) {
            if (system.Find(system.active) && !TopLevelDisabled(system, system.active))
                Push(system, system.active, Msg::Help, 0, 0, 0, event.modifiers);
            return;
        }
        // Without a live focus window the keys go to the active window, so a dialog with no
        // focused control still receives them.
        WindowHandle target = system.Find(system.focus) ? system.focus : system.active;
        if (!system.Find(target) || TopLevelDisabled(system, target))
            return;
        char32_t character = 0;
        const uint32_t vk = VirtualKeyOf(event, &character);
        if (vk == 0)
            return;
        uint8_t modifiers = event.modifiers;
        if (event.key == Key::BackTab)
            modifiers |= ModShift;
        // Press and release are queued together from one event. The character rides on the press
        // alone, so that TranslateKeys makes text once.
        Push(system, target, Msg::KeyDown, vk, 1, character, modifiers);
        Push(system, target, Msg::KeyUp, vk, static_cast<LParam>(0xC0000001u), 0, modifiers);
        return;
    }
    case InputEvent::Kind::Click: {
        const Point cell{event.x, event.y};
        const WindowHandle window = WindowAtCell(system, cell);
        const WindowRecord* record = system.Find(window);
        if (!record)
            return;
        // A disabled window, or one in a disabled top-level window, takes no tap; nor does one
        // not yet on the screen when the tap came (the second click of a double click that
        // opened it).
        for (const WindowRecord* r = record; r && r->handle != system.Desktop();
             r = system.Find(r->parent))
            if ((r->style & Style::Disabled) || (event.frame != 0 && r->shownFrame > event.frame))
                return;
        // The tap is sent in pixels relative to the window: a cell at screen pixel (80, 48) in a
        // window whose corner is at (16, 32) arrives as (64, 16).
        Point pixel = system.Layout().PixelOfUnit(cell);
        const Rect screen = ScreenRect(system, *record);
        pixel.x -= screen.left;
        pixel.y -= screen.top;
        const LParam where = MakeLParam(pixel.x, pixel.y);
        Push(system, window, Msg::LButtonDown, MouseLeftButton, where, 0, event.modifiers);
        Push(system, window, Msg::LButtonUp, 0, where, 0, event.modifiers);
        return;
    }
    case InputEvent::Kind::Wheel: {
        // The wheel only looks: it reaches what is under the pointer, disabled or not, so that
        // a read-only field can still be scrolled.
        const Point cell{event.x, event.y};
        const WindowHandle window = WindowAtCell(system, cell);
        if (!system.Find(window) || event.wheel == 0)
            return;
        const Point pixel = system.Layout().PixelOfUnit(cell);
        // The turn is signed but travels in an unsigned high word: one notch towards the user is
        // -120, stored as 65416, and must be read back as a 16-bit signed value. Unlike a tap, the
        // position stays in screen pixels.
        const auto turn = static_cast<uint16_t>(static_cast<int16_t>(event.wheel * 120));
        Push(system, window, Msg::MouseWheel, MakeWParam(0, turn), MakeLParam(pixel.x, pixel.y), 0,
             event.modifiers);
        return;
    }
    case InputEvent::Kind::Paste: {
        // The text is stored before the message is queued, so the window handling Msg::Paste finds
        // it through GetClipboardText.
        system.clipboard = ToUtf16(event.text);
        WindowHandle target = system.Find(system.focus) ? system.focus : system.active;
        if (system.Find(target))
            Push(system, target, Msg::Paste, 0, 0, 0, event.modifiers);
        return;
    }
    case InputEvent::Kind::Resize:
        ResizeCellScreen(system, event.height);
        system.Screen().MarkAllDirty();
        // A pixel front end has a fresh surface of the new size: everything paints again.
        if (system.Layout().Pixels())
            InvalidateArea(nullptr, nullptr, true);
        return;
    case InputEvent::Kind::Quit:
        // inputEnded stays set after the quit message is taken. Outer loops, which get no quit
        // message of their own, then end in WaitForMessage once nothing is left to do.
        system.inputEnded = true;
        PostQuit(0);
        return;
    case InputEvent::Kind::End:
        // Every loop ends as for a quit; the program then sees why.
        system.endRequested = true;
        system.inputEnded = true;
        PostQuit(0);
        return;
    case InputEvent::Kind::Close:
        if (system.Find(system.active) && !TopLevelDisabled(system, system.active))
            Push(system, system.active, Msg::Close, 0, 0, 0, ModNone);
        return;
    case InputEvent::Kind::None:
        return;
    }
}

} // namespace platform::internal
