/*
 * Puts a menu bar and its popup on the screen as two window classes, and creates the bar from the
 * record a program hands to the shell. The bar's window owns a MenuBarData with the navigation
 * state and the captions; painting, the menu query and the check marks reach it through
 * FindMenuBarData. The popup's window has just the bar's handle in its user-data slot and reads
 * the bar's state at each paint. The procedures draw what the state says and leave keys and taps
 * to the default procedure. The classes must be registered before a bar is created.
 */
#include "platform/deviceshell/menu_bar_window.h"

#include "platform/core/default_proc.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/paint.h"
#include "platform/core/styles.h"
#include "platform/core/virtual_keys.h"
#include "platform/core/window_cells.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/deviceshell/key_legend.h"
#include "platform/deviceshell/menu_bar.h"
#include "platform/deviceshell/menu_bar_messages.h"
#include "platform/deviceshell/menu_bar_record.h"
#include "platform/deviceshell/shell.h"
#include "platform/deviceshell/shell_services.h"
#include "platform/dialogs/dialog_state.h"
#include "platform/dialogs/item_messages.h"
#include "platform/dialogs/shortcuts.h"
#include "platform/gdi/cell_drawing.h"
#include "platform/gdi/drawing.h"
#include "platform/render/geometry.h"
#include "platform/render/screen_layout.h"
#include "platform/render/text_cells.h"

#include <algorithm>

namespace platform {
namespace {

constexpr ColorRef BarColour = MakeRgb(224, 224, 224);
constexpr ColorRef TextColour = MakeRgb(0, 0, 0);
constexpr ColorRef LegendColour = MakeRgb(80, 80, 80);
constexpr ColorRef PopupColour = MakeRgb(255, 255, 255);
constexpr int LegendGap = 2;

// The views point into the given strings, so they hold only while the vector and its strings stay
// unchanged.
std::vector<std::u16string_view> Views(const std::vector<std::u16string>& texts) {
    return {texts.begin(), texts.end()};
}

// Whether a visible, enabled push button of the window or its descendants has a shortcut
// letter.
bool HasShortcutButton(WindowHandle window) {
    for (WindowHandle child = GetWindow(window, Relation::Child); child;
         child = GetWindow(child, Relation::Next)) {
        // A hidden or disabled child is passed over with its whole subtree, as the buttons inside
        // it cannot be used either.
        if (!IsWindowVisible(child) || !IsWindowEnabled(child))
            continue;
        if (ButtonShortcut(child) != 0 || HasShortcutButton(child))
            return true;
    }
    return false;
}

// What the focused control answers for a message that it might keep from the dialog.
LResult FocusCode(WindowHandle focus, uint32_t message, WParam wParam) {
    if (!focus)
        return 0;
    // The control gets the message in question along with the query, so it can answer differently
    // for Enter, Tab or a letter. SendMessage returns only after the answer, so the address of
    // this local record stays valid long enough.
    Message m;
    m.window = focus;
    m.message = message;
    m.wParam = wParam;
    return SendMessage(focus, Msg::GetDialogCode, wParam, reinterpret_cast<LParam>(&m));
}

// Apart from the bar's buttons and whether it is open, the legend follows the active window and
// its focus, not the bar's parent. The focused control is asked what it would keep for Enter, Esc,
// Tab and a sample letter; no key is really pressed.
LegendContext LegendFor(const MenuBarData& data) {
    LegendContext context;
    context.menu = data.state.ButtonCount() > 0;
    context.menuOpen = data.state.Active();
    const Shell* shell = Shell::Current();
    const WindowHandle active = ActiveWindow();
    context.done = shell && shell->HasDoneButton(active);
    if (shell) {
        context.doneWord = shell->DoneWord(active);
        context.escWord = shell->EscWord(active);
        context.windowKeys = shell->LegendKeys(active);
    }
    const DialogState* dialog = FindDialogState(active);
    context.cancel = dialog && dialog->modal;
    WindowHandle focus = GetFocus();
    // A focus in another top-level window says nothing about the active one. Without a focus the
    // queries answer 0, which gives Enter:ok and leaves Tab in.
    if (focus && GetTopLevelWindow(focus) != active)
        focus = nullptr;
    const LResult enter = FocusCode(focus, Msg::KeyDown, VirtualKey::Return);
    // A one-line edit box that keeps Enter (a list's label editor) ends its edit with it.
    const bool manyLines =
        focus && (GetWindowSlot(focus, WindowLong::Style) & EditBoxStyle::MultiLine);
    // The order of the tests matters. An edit box that keeps Enter answers with both bits, a list
    // that takes it with WantAllKeys alone, so testing that bit first would label the edit box as
    // a list. The multi-line style bit is used only after the selection bit has shown an edit box,
    // because style bits mean different things in different controls.
    if ((enter & DialogCode::WantAllKeys) && (enter & DialogCode::HasSetSelection))
        context.enter = manyLines ? EnterMeaning::NewLine : EnterMeaning::Ok;
    else if (enter & DialogCode::WantAllKeys)
        context.enter = EnterMeaning::Choose;
    else if (enter & (DialogCode::PushButton | DialogCode::DefaultPushButton))
        context.enter = EnterMeaning::Press;
    else
        context.enter = EnterMeaning::Ok;
    // A control that keeps Esc and Tab (a list's label editor) ends only its own edit with Esc
    // and ignores Tab: the dialog neither closes nor moves the focus.
    if (FocusCode(focus, Msg::KeyDown, VirtualKey::Escape) & DialogCode::WantAllKeys)
        context.escWord = u"cancel";
    context.tab = !(FocusCode(focus, Msg::KeyDown, VirtualKey::Tab) & DialogCode::WantAllKeys);
    // Letters type into an edit box instead of pressing buttons.
    const LResult letter = FocusCode(focus, Msg::Char, u'a');
    context.letters = dialog && HasShortcutButton(active) &&
                      !(letter & (DialogCode::HasSetSelection | DialogCode::WantAllKeys));
    return context;
}

LResult BarPaint(WindowHandle window) {
    PaintRecord paint;
    const PaintContext dc = StartPainting(window, &paint);
    const Rect cells = GetClientCells(dc);
    FillCells(dc, cells, BarColour);
    SetBackgroundMode(dc, BackgroundMode::Transparent);
    // On pixels the bar is taller than its line: the line sits in its middle.
    if (ScreenShowsPixels()) {
        Rect client;
        ClientRect(window, &client);
        // Half the spare height goes above the line: a client 26 pixels high with a 16-pixel line
        // would start it 5 pixels down.
        SetLineOffset(dc, (client.Height() - LineHeightPixels) / 2);
    }
    int used = 0;
    if (const MenuBarData* data = FindMenuBarData(window)) {
        const int barRow = data->state.BarRow();
        for (int32_t i = 0; i < data->state.ButtonCount(); ++i) {
            // The rectangle is in terminal columns and screen rows. Taking barRow off below makes
            // the row relative to this window: row 24 of a bar on row 24 becomes 0.
            const Rect button = data->state.ButtonRect(i);
            if (button.Empty())
                continue;
            const bool hot = data->state.HotButton() == i;
            const bool enabled = data->state.Button(i).Enabled();
            SetTextColour(dc, enabled ? TextColour : SystemColour(SysColour::GrayText));
            // The highlight shows where text is drawn, so a highlighted button is first filled
            // with spaces over its full width; otherwise just its caption would stand out.
            CellAttributesScope attributes(dc, hot ? AttrReverse : AttrNone);
            // The bar's buttons are placed in terminal columns.
            const Rect local{ColumnsToUnits(button.left), button.top - barRow,
                             ColumnsToUnits(button.right), button.bottom - barRow};
            if (hot)
                TextOutCells(dc, local.left, local.top,
                             std::u16string(static_cast<size_t>(local.Width()), u' '),
                             local.Width());
            std::u16string_view caption;
            if (static_cast<size_t>(i) < data->captions.size())
                caption = data->captions[static_cast<size_t>(i)];
            const int text = TextWidthUnits(caption);
            // Centres the caption, rounding to the left: 5 units in a button of 10 start 2 in. The
            // maximum with 0 makes a caption wider than its button start at the left edge instead
            // of before it.
            TextOutCells(dc, local.left + std::max(0, (local.Width() - text) / 2), local.top,
                         caption, local.Width());
            used = std::max(used, local.right);
        }
        // The gap of 2 beside buttons is one blank after the last button and one at the right
        // edge. With one unit per column, 80 columns and buttons up to 20, room is 58, and a
        // legend that fills it starts at 80 - 1 - 58 = 21. Without buttons just the right blank is
        // kept, so room is 79 and the legend may start at 0.
        const int room = cells.Width() - used - ColumnsToUnits(used > 0 ? LegendGap : 1);
        // A brief message of what just happened stands in for the legend until the next key.
        const Shell* shell = Shell::Current();
        const bool brief = shell && !shell->GetBriefMessage().empty();
        const std::u16string legend =
            brief ? CutToWidth(shell->GetBriefMessage(), room) : KeyLegend(LegendFor(*data), room);
        SetTextColour(dc, brief ? TextColour : LegendColour);
        const int width = std::min(room, TextWidthUnits(legend));
        // Bold on the terminal; on pixels the colour tells it, and the text keeps the width
        // it was measured at.
        CellAttributesScope attributes(dc, brief && !ScreenShowsPixels() ? AttrBold : AttrNone);
        TextOutCells(dc, cells.Width() - 1 - width, 0, legend, width);
    }
    FinishPainting(window, &paint);
    return 0;
}

LResult BarProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case Msg::Paint:
        return BarPaint(window);
    case Msg::EraseBackground:
        // Reports the background as erased, since painting fills the whole client area itself.
        return 1;
    // The result is the address of the menu state inside the window's data, so it is good only as
    // long as the bar exists. A bar without data answers 0.
    case MenuBarMsg::GetMenu: {
        MenuBarData* data = FindMenuBarData(window);
        return data ? reinterpret_cast<LResult>(&data->state.Menu()) : 0;
    }
    // A move that leaves the bottom row where it was keeps the layout. An open popup follows too,
    // because PopupLayout works from the row and the button rectangles stored by Arrange.
    case Msg::Move:
        // Moved with the bottom row of a screen that changed its height: the buttons follow.
        if (MenuBarData* data = FindMenuBarData(window);
            data && data->state.BarRow() != CurrentScreenRows() - 1)
            data->state.Arrange(Views(data->captions), ScreenColumns, CurrentScreenRows() - 1);
        return DefaultWindowProcedure(window, message, wParam, lParam);
    case Msg::Destroy:
        // Undoes AddBar, so that the shell does not go on listing a destroyed window.
        if (Shell* shell = Shell::Current())
            shell->RemoveBar(window);
        return 0;
    default:
        return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

LResult PopupPaint(WindowHandle window) {
    PaintRecord paint;
    const PaintContext dc = StartPainting(window, &paint);
    const Rect cells = GetClientCells(dc);
    FillCells(dc, cells, PopupColour);
    SetBackgroundMode(dc, BackgroundMode::Transparent);
    SetTextColour(dc, TextColour);
    const WindowHandle bar =
        reinterpret_cast<WindowHandle>(GetWindowSlot(window, WindowLong::UserData));
    const MenuBarData* data = FindMenuBarData(bar);
    // A popup window can be painted when its bar has no open popup; it then shows just the
    // background. Below 2 by 2 cells there is no room for a frame, and w - 2 would turn into a
    // huge string length.
    if (data && data->state.PopupOpen() && cells.Width() >= 2 && cells.Height() >= 2) {
        const int w = cells.Width();
        FrameCells(dc, cells);
        const std::u16string line(static_cast<size_t>(w - 2), u'\u2500');
        const MenuPopupLayout layout = data->state.PopupLayout();
        const MenuPopupState& popup =
            data->state.Menu().Popup(data->state.PopupOf(data->state.HotButton()));
        const int rows = layout.items.Height();
        // Stops at the shorter of the laid-out rows and the item list. Item i stands on row 1 + i,
        // below the frame's top line, which has to agree with the way Tap turns a row into an
        // index.
        for (int i = 0; i < rows && i < static_cast<int>(popup.items.size()); ++i) {
            const MenuItemState& item = popup.items[static_cast<size_t>(i)];
            const int y = 1 + i;
            if (item.separator) {
                // Drawn from column 0 over the frame, so that the end pieces join its sides: at a
                // width of 10, one piece, 8 line cells and one piece.
                TextOutCells(dc, 0, y, u"\u251C" + line + u"\u2524", w);
                continue;
            }
            // Both prefixes are two characters long, so that checked and unchecked items line up.
            std::u16string text =
                item.checked ? std::u16string(1, static_cast<char16_t>(CheckMarkGlyph)) + u" "
                             : u"  ";
            text += item.text;
            DrawPopupRow(dc, y, text, w - 2, data->state.HotItem() == i);
        }
    }
    FinishPainting(window, &paint);
    return 0;
}

LResult PopupProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case Msg::Paint:
        return PopupPaint(window);
    case Msg::EraseBackground:
        return 1;
    default:
        return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

} // namespace

// Null for a null handle and for a window whose data is of another type. The window owns the data,
// so the pointer must not be kept beyond the window's life.
MenuBarData* FindMenuBarData(WindowHandle bar) {
    return bar ? dynamic_cast<MenuBarData*>(GetWindowData(bar)) : nullptr;
}

void RegisterMenuBarClasses(WindowSystem& system) {
    WindowClass bar;
    bar.procedure = BarProc;
    bar.className = MenuBarClassName;
    system.AddClass(bar);
    WindowClass popup;
    popup.procedure = PopupProc;
    popup.className = MenuPopupClassName;
    system.AddClass(popup);
}

// The steps that can fail come before the record is written: on false its menuBar field is
// unchanged and the data made so far is freed.
bool ShellCreateMenuBar(MenuBarRecord* record) {
    Shell* shell = Shell::Current();
    if (!shell || !record || record->size != sizeof(MenuBarRecord) || !IsWindow(record->parent))
        return false;
    auto data = std::make_unique<MenuBarData>();
    data->parent = record->parent;
    // A bar with the Empty flag keeps its default state and is not arranged here. It has no
    // buttons to place but still shows the legend.
    if (!(record->flags & MenuBarRecordFlag::Empty)) {
        const MenuBarTemplate* bar = FindMenuBar(record->instance, record->menuBarId);
        if (!bar)
            return false;
        // A module without this menu gives a null pointer, which MenuBarState accepts.
        data->state = MenuBarState(*bar, FindMenu(record->instance, bar->menuId));
        // One caption is added per button, even when it is empty, because captions and buttons are
        // matched by index.
        for (const MenuBarButtonTemplate& button : bar->buttons) {
            char16_t caption[128] = {};
            LoadStringResource(record->instance, button.captionId, caption, 128);
            data->captions.emplace_back(caption);
        }
        const std::vector<std::u16string_view> views = Views(data->captions);
        data->state.Arrange(views, ScreenColumns, CurrentScreenRows() - 1);
    }
    // Owned by the parent's top-level window, so it goes when that window goes.
    const WindowHandle window =
        MakeWindow(ExStyle::Topmost | ExStyle::NoActivate, MenuBarClassName, u"", Style::Popup, 0,
                   CurrentClientBottomPixel(), ScreenWidthPixels, MenuBarPixels,
                   GetTopLevelWindow(record->parent), nullptr, record->instance, nullptr);
    if (!window)
        return false;
    // Messages sent while MakeWindow runs find no data yet, so BarProc and BarPaint have to cope
    // with a null result from FindMenuBarData.
    SetWindowData(window, std::move(data));
    record->menuBar = window;
    // Comes last, when the bar has its data and the shell can use it at once.
    shell->AddBar(window);
    return true;
}

int32_t MarkMenuCommand(MenuHandle menu, uint32_t command, uint32_t flags) {
    Shell* shell = Shell::Current();
    const WindowHandle bar = shell ? shell->BarOfMenu(menu) : nullptr;
    MenuBarData* data = FindMenuBarData(bar);
    if (!data)
        return MenuCheck::NoItem;
    const int32_t previous = data->state.Menu().CheckItem(command, flags);
    // shell cannot be null here: without it bar is null, and so is data. The popup is repainted as
    // a whole because the changed item may be showing in it; without a popup window there is
    // nothing to redraw, as the bar itself shows no check marks.
    if (IsWindow(shell->PopupWindow()))
        InvalidateArea(shell->PopupWindow(), nullptr, true);
    return previous;
}

} // namespace platform
