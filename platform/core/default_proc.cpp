/*
 * Gives the standard answer to messages that a window's own procedure does not handle. It stores
 * and returns the window text, erases with the class background, supplies default colours and
 * brushes for controls, restores focus on activation and destroys the window on close. Help and
 * wheel turns travel up through the parents until one handles them. A handle that finds no window
 * yields 0 for every message.
 */
#include "platform/core/default_proc.h"

#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/paint.h"
#include "platform/core/window_internal.h"
#include "platform/core/windows.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"

#include <algorithm>

namespace platform {

using namespace internal;

namespace {

// maxCount includes the terminator, and the result does not count it. With a maxCount of 5 and a
// text of 10 units, 4 are copied, or 3 if the fourth is the first half of a surrogate pair.
LResult CopyText(const std::u16string& text, WParam maxCount, LParam buffer) {
    if (maxCount == 0 || !buffer)
        return 0;
    char16_t* out = reinterpret_cast<char16_t*>(buffer);
    size_t count = std::min<size_t>(text.size(), maxCount - 1);
    // Never leave half of a surrogate pair at the end of a cut text.
    if (count > 0 && count < text.size() && text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF)
        --count;
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count), out);
    out[count] = 0;
    return static_cast<LResult>(count);
}

// The class background is either a brush handle or a system colour index plus 1, so that 0 can
// mean no background: a value of 6 gives colour 5.
BrushHandle ClassBackground(WindowSystem& system, const WindowRecord& record) {
    const uintptr_t value = system.ClassOf(record).info.background;
    if (value == 0)
        return nullptr;
    if ((value & 0xFFFF0000u) == SystemColourBackground || value <= SysColour::Count + 1)
        return SystemColourBrush(static_cast<int>(value & 0xFFFF) - 1);
    return reinterpret_cast<BrushHandle>(value);
}

// The remembered window may since have been destroyed, hidden, disabled or moved under another
// top-level window; each of these rules it out.
bool CanTakeFocus(WindowSystem& system, WindowHandle window, WindowHandle top) {
    const WindowRecord* record = system.Find(window);
    return record && TopLevelOf(system, window) == top && VisibleChain(system, *record) &&
           IsWindowEnabled(window);
}

} // namespace

LResult DefaultWindowProcedure(WindowHandle window, uint32_t message, WParam wParam,
                               LParam lParam) {
    WindowSystem* system = System();
    WindowRecord* record = system ? system->Find(window) : nullptr;
    if (!record)
        return 0;
    switch (message) {
    case Msg::SetText:
        record->text = lParam ? reinterpret_cast<const char16_t*>(lParam) : u"";
        // The active window's text has changed, so the navigation bar is repainted too.
        if (window == system->active)
            InvalidateArea(system->NavigationBar(), nullptr, true);
        return 1;
    case Msg::GetText:
        return CopyText(record->text, wParam, lParam);
    case Msg::GetTextLength:
        return static_cast<LResult>(record->text.size());
    case Msg::Paint: {
        PaintRecord paint;
        StartPainting(window, &paint);
        FinishPainting(window, &paint);
        return 0;
    }
    case Msg::EraseBackground: {
        BrushHandle brush = ClassBackground(*system, *record);
        // 0 tells the sender that nothing was erased.
        if (!brush)
            return 0;
        Rect client;
        ClientRect(window, &client);
        FillRect(reinterpret_cast<PaintContext>(wParam), &client, brush);
        return 1;
    }
    case Msg::CtlColorMessageBox:
    case Msg::CtlColorEdit:
    case Msg::CtlColorListBox:
    case Msg::CtlColorButton:
    case Msg::CtlColorDialog:
    case Msg::CtlColorScrollBar:
    case Msg::CtlColorStatic: {
        const PaintContext dc = reinterpret_cast<PaintContext>(wParam);
        // Buttons get the button face; the other controls get the window colour. The text
        // background is set to the same colour as the returned brush, so text cells blend with the
        // fill.
        const int face = message == Msg::CtlColorButton ? SysColour::ButtonFace : SysColour::Window;
        SetTextColour(dc, SystemColour(SysColour::WindowText));
        SetBackgroundColour(dc, SystemColour(face));
        return reinterpret_cast<LResult>(SystemColourBrush(face));
    }
    case Msg::Activate:
        if (wParam != ActivateState::Inactive) {
            const WindowHandle remembered = record->lastFocus;
            // Returns the focus to the control that last had it, or to the window itself when that
            // control cannot take it.
            SetFocus(CanTakeFocus(*system, remembered, window) ? remembered : window);
        }
        return 0;
    case Msg::Close:
        // The record is not used after this call, because the window it describes is gone.
        DestroyWindow(window);
        return 0;
    case Msg::Help:
        // Help asked for in a child or an owned window is the parent's or owner's to give.
        if (const WindowHandle up = GetParent(window))
            return SendMessage(up, message, wParam, lParam);
        return 0;
    case Msg::MouseWheel:
        // A child passes the turn up, so that what holds it scrolls.
        if (record->style & Style::Child)
            return SendMessage(GetParent(window), message, wParam, lParam);
        return 0;
    default:
        return 0;
    }
}

} // namespace platform
