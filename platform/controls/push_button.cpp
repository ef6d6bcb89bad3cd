/*
 * Runs the push button as a window procedure with a small state record for each window. A mouse
 * release, a Space press and release, and the click message all end in ButtonClick, which reports
 * to the parent with a Command message. Painting asks the parent for a brush, then draws a frame
 * or brackets and the caption. Create attaches the record that the key and focus handling use;
 * without it Space does nothing.
 */
#include "platform/controls/push_button.h"

#include "platform/controls/control_classes.h"
#include "platform/controls/control_styles.h"
#include "platform/core/default_proc.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/paint.h"
#include "platform/core/virtual_keys.h"
#include "platform/core/window_cells.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/shortcuts.h"
#include "platform/gdi/cell_drawing.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/render/cell_grid.h"

#include <string>

namespace platform {
namespace {

struct ButtonState : WindowData {
    // Set when Space goes down and cleared by its release or by losing the focus, so a release
    // clicks only after a press on this same button.
    bool pressed = false; // Space is down on it
};

// What each kind of button answers to the dialog manager.
struct ButtonKind {
    uint32_t type;
    uint32_t dialogCode;
};
constexpr ButtonKind ButtonKinds[] = {
    {ButtonStyle::PushButton, DialogCode::Button | DialogCode::PushButton},
    {ButtonStyle::DefaultPushButton, DialogCode::Button | DialogCode::DefaultPushButton},
};

// Reads the type bits of the window's style anew at each call, so a changed style shows in the
// next answer. A type not in the table counts as a plain push button.
const ButtonKind& KindOf(WindowHandle window) {
    const uint32_t type =
        static_cast<uint32_t>(GetWindowSlot(window, WindowLong::Style)) & ButtonStyle::TypeMask;
    for (const ButtonKind& kind : ButtonKinds)
        if (kind.type == type)
            return kind;
    return ButtonKinds[0];
}

ButtonState* State(WindowHandle window) {
    return static_cast<ButtonState*>(GetWindowData(window));
}

LResult ButtonCreate(WindowHandle window) {
    SetWindowData(window, std::make_unique<ButtonState>());
    return 0;
}

LResult ButtonPaint(WindowHandle window) {
    PaintRecord paint;
    const PaintContext dc = StartPainting(window, &paint);
    // The parent gets the context along with the button, so it can set drawing modes on it before
    // it answers. A null brush falls back to the system's button face.
    auto brush = reinterpret_cast<BrushHandle>(SendMessage(GetParent(window), Msg::CtlColorButton,
                                                           reinterpret_cast<WParam>(dc),
                                                           reinterpret_cast<LParam>(window)));
    if (!brush)
        brush = SystemColourBrush(SysColour::ButtonFace);
    Rect client;
    ClientRect(window, &client);
    FillRect(dc, &client, brush);

    const Rect cells = GetClientCells(dc);
    // The middle row, or the upper of the two middle ones: heights of 3 and 4 cells both give row
    // 1.
    const int row = (cells.Height() - 1) / 2;
    // Comes after the parent's answer, so grey replaces a text colour that the parent may have
    // set.
    if (!IsWindowEnabled(window))
        SetTextColour(dc, SystemColour(SysColour::GrayText));
    const bool focused = GetFocus() == window;
    if (ScreenShowsPixels()) {
        // In pixels a button is framed; the focused one's frame is twice as thick.
        const BrushHandle edge = SystemColourBrush(SysColour::WindowText);
        SetBackgroundMode(dc, BackgroundMode::Transparent); // the caption shows the face
        FrameRect(dc, &client, edge);
        if (focused) {
            Rect inner{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
            FrameRect(dc, &inner, edge);
        }
    } else if (cells.Width() >= 2) {
        // Brackets mark the button's ends where colours alone may not show them.
        TextOutCells(dc, 0, row, u"[", 1);
        TextOutCells(dc, cells.Width() - 1, row, u"]", 1);
    }
    const int length = WindowTextLength(window);
    // One unit more than the text, for the terminator that the resize below cuts off again.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    GetWindowText(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    // The shortcut letter is drawn underlined: the caption gets the mark before it.
    const int shortcut = ButtonShortcutIndex(window);
    std::u16string caption;
    // DrawText takes a single & as the mark and && as a plain &, so each & of the text is doubled:
    // A&B with shortcut index 2 becomes A&&&B.
    for (size_t i = 0; i < text.size(); ++i) {
        if (static_cast<int>(i) == shortcut)
            caption.push_back(u'&');
        caption.push_back(text[i]);
        if (text[i] == u'&')
            caption.push_back(u'&');
    }
    {
        // On a cell screen the focus shows as a reversed caption; in pixels the thicker frame
        // shows it. The block ends the attributes before FinishPainting.
        CellAttributesScope attributes(dc,
                                       focused && !ScreenShowsPixels() ? AttrReverse : AttrNone);
        Rect inside = client;
        DrawText(dc, caption.c_str(), -1, &inside,
                 TextFormat::Center | TextFormat::VCenter | TextFormat::SingleLine);
    }
    FinishPainting(window, &paint);
    return 0;
}

// Tells the parent that the button was pressed. Nothing of the button is used afterwards: the
// parent may destroy it.
LResult ButtonClick(WindowHandle window) {
    if (!IsWindowEnabled(window))
        return 0;
    const int id = ControlId(window);
    SendMessage(GetParent(window), Msg::Command,
                MakeWParam(static_cast<uint16_t>(id), ButtonClicked),
                reinterpret_cast<LParam>(window));
    return 0;
}

LResult ButtonMouseDown(WindowHandle window) {
    SetFocus(window);
    return 0;
}

LResult ButtonKeyDown(WindowHandle window, WParam key) {
    // Page keys mean nothing to a button: they go to its dialog, whose text may scroll.
    if (key == VirtualKey::Prior || key == VirtualKey::Next)
        return SendMessage(GetParent(window), Msg::KeyDown, key, 0);
    // Repeated key-downs while Space is held only set the flag again, so one hold gives one click.
    if (key == VirtualKey::Space)
        if (ButtonState* state = State(window))
            state->pressed = true;
    return 0;
}

LResult ButtonKeyUp(WindowHandle window, WParam key) {
    ButtonState* state = State(window);
    if (key != VirtualKey::Space || !state || !state->pressed)
        return 0;
    // Cleared before the click, because the parent may destroy the window while it handles the
    // command and state must not be touched after that.
    state->pressed = false;
    return ButtonClick(window);
}

// The default handling runs first and its result stays the answer. Losing the focus with Space
// held drops the press, so a later release does not click.
LResult ButtonRepaint(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    const LResult result = DefaultWindowProcedure(window, message, wParam, lParam);
    if (message == Msg::KillFocus)
        if (ButtonState* state = State(window))
            state->pressed = false;
    InvalidateArea(window, nullptr, true);
    return result;
}

} // namespace

LResult ButtonProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case Msg::Create:
        return ButtonCreate(window);
    case Msg::Paint:
        return ButtonPaint(window);
    case Msg::LButtonDown:
        return ButtonMouseDown(window);
    case Msg::LButtonUp:
        return ButtonClick(window);
    case Msg::KeyDown:
        return ButtonKeyDown(window, wParam);
    case Msg::KeyUp:
        return ButtonKeyUp(window, wParam);
    // Takes the same path as a tap, so a disabled button ignores it too.
    case ButtonMsg::Click:
        return ButtonClick(window);
    case Msg::GetDialogCode:
        return KindOf(window).dialogCode;
    case Msg::SetFocus:
    case Msg::KillFocus:
    case Msg::Enable:
    case Msg::SetText:
        return ButtonRepaint(window, message, wParam, lParam);
    case Msg::EraseBackground:
        return 1; // the paint fills the background with the parent's brush
    default:
        return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

void RegisterButtonClass(WindowSystem& system) {
    WindowClass info;
    info.procedure = ButtonProc;
    info.className = ControlClass::Button;
    system.AddClass(info);
}

} // namespace platform
