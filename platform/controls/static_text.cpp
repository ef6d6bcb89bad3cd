/*
 * Draws static controls, which show either text or an icon, on a brush obtained through the
 * parent. StaticProc routes the messages; the style bits pick an entry in a small table, and that
 * entry decides between DrawText with its format and DrawIcon. The icon arrives by message and is
 * kept as the window's data, while the text is held by the default procedure. Changing either one
 * invalidates the window, and the next paint reads the new value.
 */
#include "platform/controls/static_text.h"

#include "platform/controls/control_classes.h"
#include "platform/controls/control_paint.h"
#include "platform/controls/control_styles.h"
#include "platform/core/default_proc.h"
#include "platform/core/message_loop.h"
#include "platform/core/paint.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/gdi/cell_drawing.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/icon.h"

#include <memory>
#include <string>

namespace platform {
namespace {

// How each kind of static draws its text.
struct StaticKind {
    uint32_t type;
    bool drawsText;
    // DrawText flags; not used when drawsText is false.
    uint32_t format;
};
constexpr StaticKind StaticKinds[] = {
    {StaticStyle::Left, true, TextFormat::Left | TextFormat::WordBreak},
    {StaticStyle::Center, true, TextFormat::Center | TextFormat::WordBreak},
    {StaticStyle::Right, true, TextFormat::Right | TextFormat::WordBreak},
    {StaticStyle::Icon, false, 0},
};

// The icon that an icon static shows.
struct StaticIcon : WindowData {
    // Not owned: the resource has to outlive the window or stay valid until another icon is set.
    const IconResource* icon = nullptr;
};

// On a pixel screen draws a framed tile with the icon's letters in the middle; on a cell screen
// writes the art row by row from the top left cell.
void DrawIcon(PaintContext dc, const IconResource& icon, const Rect& client) {
    SetTextColour(dc, icon.foreground);
    SetBackgroundColour(dc, icon.background);
    SetBackgroundMode(dc, BackgroundMode::Opaque);
    if (ScreenShowsPixels()) {
        // Pixels need no cell art: a framed tile with the art's letters on it.
        const BrushHandle background = MakeSolidBrush(icon.background);
        const BrushHandle foreground = MakeSolidBrush(icon.foreground);
        FillRect(dc, &client, background);
        FrameRect(dc, &client, foreground);
        // Made in this function, so freed here once the fill and frame are drawn; system colour
        // brushes are not handled this way.
        DeleteGraphicsObject(background);
        DeleteGraphicsObject(foreground);
        std::u16string letters;
        // Leaves out the box-drawing characters U+2500 to U+257F, since the pixel frame takes
        // their place. A row such as "│ ! │" adds only " ! ", spaces included.
        for (const char16_t* row : icon.rows)
            for (const char16_t* ch = row; *ch; ++ch)
                if (*ch < 0x2500 || *ch > 0x257F)
                    letters.push_back(*ch);
        CellAttributesScope bold(dc, AttrBold);
        Rect inside = client;
        // NoPrefix keeps an ampersand in the art as a plain character.
        DrawText(dc, letters.c_str(), -1, &inside,
                 TextFormat::Center | TextFormat::VCenter | TextFormat::SingleLine |
                     TextFormat::NoPrefix);
        return;
    }
    int row = 0;
    for (const char16_t* line : icon.rows)
        TextOutCells(dc, 0, row++, line);
}

// An unlisted type falls back to the first entry, left-aligned text that wraps.
const StaticKind& KindOf(WindowHandle window) {
    const uint32_t type =
        static_cast<uint32_t>(GetWindowSlot(window, WindowLong::Style)) & StaticStyle::TypeMask;
    for (const StaticKind& kind : StaticKinds)
        if (kind.type == type)
            return kind;
    return StaticKinds[0];
}

LResult StaticPaint(WindowHandle window) {
    PaintRecord paint;
    const PaintContext dc = StartPainting(window, &paint);
    const uint32_t style = static_cast<uint32_t>(GetWindowSlot(window, WindowLong::Style));
    // The fill comes before the grey colour for disabled text, because the parent's answer to the
    // colour query may set the text colour on dc.
    Rect client = FillClient(window, dc, ParentBrush(window, dc, Msg::CtlColorStatic));
    const StaticKind& kind = KindOf(window);
    if (kind.drawsText) {
        if (style & Style::Disabled)
            SetTextColour(dc, SystemColour(SysColour::GrayText));
        const int length = WindowTextLength(window);
        // Room for the terminator. The extra zero unit can stay, because DrawText gets a length of
        // -1 and stops at the first zero.
        std::u16string text(static_cast<size_t>(length) + 1, u'\0');
        GetWindowText(window, text.data(), length + 1);
        uint32_t format = kind.format;
        // Without this style an ampersand in the text marks the next letter as a shortcut instead
        // of being drawn.
        if (style & StaticStyle::NoPrefix)
            format |= TextFormat::NoPrefix;
        // An icon static with no data yet, or with a null icon, skips both branches and shows just
        // the filled background.
        DrawText(dc, text.c_str(), -1, &client, format);
    } else if (const auto* data = dynamic_cast<const StaticIcon*>(GetWindowData(window));
               data != nullptr && data->icon != nullptr) {
        DrawIcon(dc, *data->icon, client);
    }
    FinishPainting(window, &paint);
    return 0;
}

LResult StaticSetText(WindowHandle window, LParam text) {
    // Stores the text first, so that the repaint asked for next finds it.
    const LResult result = DefaultWindowProcedure(window, Msg::SetText, 0, text);
    InvalidateArea(window, nullptr, true);
    return result;
}

LResult StaticSetIcon(WindowHandle window, LParam icon) {
    // Each call makes a new holder and hands it to the window. An icon of 0 leaves a holder with a
    // null pointer, which paints as an empty control.
    auto data = std::make_unique<StaticIcon>();
    data->icon = reinterpret_cast<const IconResource*>(icon);
    SetWindowData(window, std::move(data));
    InvalidateArea(window, nullptr, true);
    return 0;
}

} // namespace

LResult StaticProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case Msg::Paint:
        return StaticPaint(window);
    case Msg::SetText:
        return StaticSetText(window, lParam);
    case StaticMsg::SetIcon:
        return StaticSetIcon(window, lParam);
    case Msg::GetDialogCode:
        return DialogCode::Static;
    case Msg::EraseBackground:
        return 1; // the paint fills the background with the parent's brush
    default:
        return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

void RegisterStaticClass(WindowSystem& system) {
    WindowClass info;
    info.procedure = StaticProc;
    info.className = ControlClass::Static;
    system.AddClass(info);
}

} // namespace platform
