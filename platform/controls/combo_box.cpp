/*
 * Runs the drop-down combo box as two windows over one ComboModel. The box's window data owns the
 * model, and the popup's data holds just the box's handle, so both paint from the same state. A
 * key or tap that opens the list enters a nested message loop, Track, which feeds input to the
 * model until the popup is gone; Settle turns each model result into closing, repainting and a
 * notification. Calls that run other code may destroy the box, so the state is looked up again by
 * handle after them.
 */
#include "platform/controls/combo_box.h"

#include "platform/controls/cell_place.h"
#include "platform/controls/combo_model.h"
#include "platform/controls/control_classes.h"
#include "platform/controls/control_keys.h"
#include "platform/controls/control_paint.h"
#include "platform/core/default_proc.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/paint.h"
#include "platform/core/virtual_keys.h"
#include "platform/core/window_cells.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gdi/cell_drawing.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/render/geometry.h"
#include "platform/render/text_cells.h"

#include <algorithm>
#include <string>

namespace platform {
namespace {

// The model's open flag and the popup handle are two halves of one fact. A model that has closed
// while popup is still set tells Settle that the window has yet to be destroyed.
struct ComboState : WindowData {
    ComboModel model;
    int listRows = 1;             // item rows that the creation height leaves for the list
    WindowHandle popup = nullptr; // while open
};

struct PopupState : WindowData {
    WindowHandle combo = nullptr;
};

// Null when the window's data is missing or of another type, so callers test the result before
// using it.
ComboState* State(WindowHandle window) {
    return dynamic_cast<ComboState*>(GetWindowData(window));
}

WindowHandle ComboOfPopup(WindowHandle popup) {
    const auto* state = dynamic_cast<PopupState*>(GetWindowData(popup));
    return state ? state->combo : nullptr;
}

// What a key does, with the popup closed or open.
struct KeyBinding {
    uint32_t virtualKey;
    bool alt;
    ComboKey key;
};
// Up and Down appear twice: with Alt they toggle the list, alone they move. Tab shares Escape, so
// in an open list it closes without taking the highlighted item.
constexpr KeyBinding KeyBindings[] = {
    {VirtualKey::Up, true, ComboKey::Toggle},      {VirtualKey::Down, true, ComboKey::Toggle},
    {VirtualKey::Up, false, ComboKey::Up},         {VirtualKey::Down, false, ComboKey::Down},
    {VirtualKey::Home, false, ComboKey::Home},     {VirtualKey::End, false, ComboKey::End},
    {VirtualKey::Prior, false, ComboKey::PageUp},  {VirtualKey::Next, false, ComboKey::PageDown},
    {VirtualKey::F1 + 3, false, ComboKey::Toggle}, {VirtualKey::Space, false, ComboKey::Toggle},
    {VirtualKey::Return, false, ComboKey::Enter},  {VirtualKey::Escape, false, ComboKey::Escape},
    {VirtualKey::Tab, false, ComboKey::Escape},
};

// An exact match of the Alt key first; with Alt held, the plain binding of the key otherwise.
const KeyBinding* Binding(WParam key, bool alt) {
    for (const KeyBinding& binding : KeyBindings)
        if (binding.virtualKey == key && binding.alt == alt)
            return &binding;
    // Alt+Up has already matched its own row above; Alt+Home has none and gets the plain Home
    // binding here.
    for (const KeyBinding& binding : KeyBindings)
        if (binding.virtualKey == key && !binding.alt)
            return &binding;
    return nullptr;
}

// Serves keys that arrive through the window procedure. Track reads the modifiers stored in the
// message instead.
bool AltHeld() {
    return GetKeyState(VirtualKey::Menu) < 0;
}

// Tells the parent that the user chose another item. Nothing of the box is used afterwards.
void NotifyChanged(WindowHandle window) {
    // The low word carries the control's id and the high word the notification. The parent handles
    // it before this returns, and may refill or destroy the box while doing so.
    SendMessage(GetParent(window), Msg::Command,
                MakeWParam(static_cast<uint16_t>(ControlId(window)), ComboNotify::SelectionChanged),
                reinterpret_cast<LParam>(window));
}

// ---- The popup list

void ClosePopup(WindowHandle window) {
    ComboState* state = State(window);
    if (!state)
        return;
    state->model.ClosePopup();
    const WindowHandle popup = state->popup;
    // The handle is cleared before the window is destroyed, so code that runs during the
    // destruction already finds the list closed, and Track ends at its next check.
    state->popup = nullptr;
    if (IsWindow(popup))
        DestroyWindow(popup);
    InvalidateArea(window, nullptr, true);
}

// Where the popup goes: below the box, or above it when only there is room enough, within
// the rows between the bars. Returns the screen cells and sets the item rows.
Rect PopupCells(WindowHandle window, ComboState& state) {
    // Example: on 24 rows with the box on row 15, below is 23 - 16 - 2 = 5 and above is 15 - 1 - 2
    // = 12. Eight wanted items do not fit below, so the popup goes above with all 8 rows, from row
    // 5 up to row 15.
    const Rect box = WindowScreenCells(window);
    // An empty list still asks for one row.
    const int wanted = std::clamp(state.model.Count(), 1, std::max(1, state.listRows));
    const int top = 1;
    const int bottom = CurrentScreenRows() - 1;
    const int below = bottom - box.bottom - 2; // item rows that fit below, inside a frame
    const int above = box.top - top - 2;
    int rows = wanted;
    bool down = true;
    if (below < wanted) {
        // When neither side has room for all, the larger one wins and a tie stays below; the rows
        // are then cut to that side, though not under one.
        if (above >= wanted || above > below)
            down = false;
        rows = std::max(1, std::min(wanted, down ? below : above));
    }
    const int height = rows + 2;
    const int width = std::max(box.Width(), 4);
    const int left = std::clamp(box.left, 0, std::max(0, ScreenColumns - width));
    // The model must know the rows inside the frame, since the range it reports is what PopupPaint
    // draws there.
    state.model.SetPopupRows(rows);
    if (down)
        return Rect{left, box.bottom, left + width, box.bottom + height};
    return Rect{left, box.top - height, left + width, box.top};
}

// True means that a popup is showing and the caller must run Track, which handles its input. False
// covers a list that is already open as well as a failed creation.
bool OpenPopup(WindowHandle window) {
    ComboState* state = State(window);
    if (!state || state->popup)
        return false;
    state->model.OpenPopup();
    const Rect pixels = ScreenCellsToPixels(PopupCells(window, *state));
    auto popupState = std::make_unique<PopupState>();
    popupState->combo = window;
    // The popup belongs to the top-level window because the box itself is one row high. It need
    // not be activated, as Track takes the keys wherever the focus is.
    const WindowHandle popup =
        MakeWindow(ExStyle::Topmost | ExStyle::NoActivate, ComboPopupClassName, u"", Style::Popup,
                   pixels.left, pixels.top, pixels.Width(), pixels.Height(),
                   GetTopLevelWindow(window), nullptr, nullptr, nullptr);
    // Creating a window can run other code, so the state is fetched again. If there is no popup,
    // the model is closed too, or it would stay open without a window.
    state = State(window);
    if (!popup || !state) {
        if (state)
            state->model.ClosePopup();
        return false;
    }
    SetWindowData(popup, std::move(popupState));
    state->popup = popup;
    ShowWindow(popup, ShowCommand::Show);
    InvalidateArea(window, nullptr, true);
    return true;
}

// The lifting of the tap that closed the list goes with it, so that the window under the tap
// (a button) is not pressed. It follows its tap in the input at once.
void DropLift() {
    WindowSystem* system = WindowSystem::Current();
    // Just the front message is looked at; if something else comes first, the queue is left as it
    // is.
    if (system && !system->input.empty() && system->input.front().message == Msg::LButtonUp)
        system->input.pop_front();
}

// Applies a model result: closes the popup when the model closed it (dropping the lift of a
// closing tap), then tells the parent of a change, once the popup is gone.
void Settle(WindowHandle window, ComboResult result, bool tap = false) {
    ComboState* state = State(window);
    if (!state)
        return;
    // The model closes itself on a choice or an Escape, and the window follows here. If the list
    // stays open, it is repainted because the highlight may have moved.
    if (!state->model.PopupOpen() && state->popup) {
        ClosePopup(window);
        if (tap)
            DropLift();
    } else if (state->popup) {
        InvalidateArea(state->popup, nullptr, true);
    }
    InvalidateArea(window, nullptr, true);
    if (result == ComboResult::SelectionChanged)
        NotifyChanged(window);
}

// Takes the input while the popup is open, the way a drop-down does: keys go to the list
// wherever the focus is, a tap on an item takes it, a tap anywhere else only closes the list.
void Track(WindowHandle window) {
    for (;;) {
        // Checked on each pass, because a dispatched message or the parent's answer to a
        // notification may have closed the list or destroyed the box.
        ComboState* state = State(window);
        if (!state || !state->popup)
            return;
        Message m;
        if (!WaitForMessage(&m, nullptr, 0, 0)) {
            // The quit message was taken by this inner loop, so it is posted again to end the
            // outer ones, unless the input itself has ended.
            if (m.message == Msg::Quit && !WindowSystem::Current()->inputEnded)
                PostQuit(static_cast<int>(m.wParam)); // for the loops outside
            ClosePopup(window);
            return;
        }
        // Waiting may also have run code that closed the list, so the message is judged against
        // fresh state.
        state = State(window);
        if (!state || !state->popup)
            return;
        switch (m.message) {
        case Msg::KeyDown:
            if (const KeyBinding* binding = Binding(m.wParam, (m.modifiers & ModAlt) != 0))
                Settle(window, state->model.Key(binding->key));
            // A key without a binding is swallowed as well, so it does not reach the focused
            // window behind the list.
            continue;
        case Msg::KeyUp:
        case Msg::Char:
        case Msg::LButtonUp:
            continue; // the list's own key or tap
        case Msg::LButtonDown:
            if (m.window == state->popup) {
                const Point cell =
                    ClientPixelToCell(m.window, Point{LParamX(m.lParam), LParamY(m.lParam)});
                // Client row 0 is the frame's top edge, so a tap on client row 3 asks for list row
                // 2. A tap that hits no item leaves the list open.
                const int32_t item = state->model.PopupHitTest(cell.y - 1);
                if (item >= 0)
                    Settle(window, state->model.ClickItem(item), true);
                continue;
            }
            // Both calls close without a change. The tap ends here and is not passed on to the
            // window it hit.
            Settle(window,
                   m.window == window ? state->model.ClickBox() : state->model.ClickItem(-1), true);
            continue;
        default:
            break;
        }
        // Other messages, such as paints, go on to their windows, so the rest of the program keeps
        // working while the list is open.
        TranslateKeys(&m);
        DispatchToWindow(&m);
    }
}

LResult PopupPaint(WindowHandle popup) {
    PaintRecord paint;
    const PaintContext dc = StartPainting(popup, &paint);
    const WindowHandle combo = ComboOfPopup(popup);
    ComboState* state = State(combo);
    // The colour is asked for in the box's name, so the box's parent chooses it for the list too.
    FillClient(popup, dc, ParentBrush(combo, dc, Msg::CtlColorListBox));
    const Rect cells = GetClientCells(dc);
    const int w = cells.Width();
    const int h = cells.Height();
    if (state && w >= 2 && h >= 2) {
        const RowRange range = state->model.PopupRange();
        FrameCells(dc, cells);
        // Arrows on the right edge where more items lie below or above; on a single row the
        // one pointing up wins.
        if (range.last < state->model.Count() && h > 2)
            TextOutBefore(dc, w, h - 2, u"▼");
        if (range.first > 0 && h > 2)
            TextOutBefore(dc, w, 1, u"▲");
        for (int32_t item = range.first; item < range.last; ++item) {
            // Row 0 is the frame: with range.first at 5, item 7 is drawn on row 1 + 7 - 5 = 3.
            const int y = 1 + item - range.first;
            DrawPopupRow(dc, y, state->model.ItemText(item), w - 2,
                         item == state->model.Highlight());
        }
    }
    FinishPainting(popup, &paint);
    return 0;
}

// ---- The box

LResult ComboCreate(WindowHandle window, const CreateRecord* create) {
    auto state = std::make_unique<ComboState>();
    // The box keeps one row; the list may have the rest of the height it was given.
    Rect screen;
    WindowRect(window, &screen);
    const Rect all = PixelsToCells(screen);
    // A box created 8 rows high leaves 7 for its list; one created 2 rows high still gets 3.
    state->listRows = std::max(3, all.Height() - 1);
    SetWindowData(window, std::move(state));
    const Rect oneRow = ScreenCellsToPixels(Rect{0, all.top, 1, all.top + 1});
    // Measured from the window's own top to the bottom edge of its first cell row, so the box ends
    // on a cell edge even if its top does not lie on one.
    const int height = std::max(1, oneRow.bottom - screen.top);
    PlaceWindow(window, nullptr, 0, 0, create ? create->width : screen.Width(), height,
                PositionFlag::NoMove | PositionFlag::NoZOrder | PositionFlag::NoActivate);
    return 0;
}

LResult ComboPaint(WindowHandle window) {
    PaintRecord paint;
    const PaintContext dc = StartPainting(window, &paint);
    ComboState* state = State(window);
    FillClient(window, dc, ParentBrush(window, dc, Msg::CtlColorEdit));
    const bool enabled = IsWindowEnabled(window);
    if (!enabled)
        SetTextColour(dc, SystemColour(SysColour::GrayText));
    const Rect cells = GetClientCells(dc);
    const int w = cells.Width();
    if (state && w >= 1) {
        const int32_t selected = state->model.CurrentSelection();
        std::u16string text(selected >= 0 ? state->model.ItemText(selected) : u"");
        // The last two columns are kept for the drop-down mark: a box 20 wide has 18 for text.
        const int room = std::max(0, w - 2);
        const int width = TextWidthUnits(text);
        // Padding makes the reversed focus bar span the whole room: a text 5 cells wide gets 13
        // spaces in a room of 18.
        if (width < room)
            text.append(static_cast<size_t>(room - width), u' ');
        const bool focused = enabled && GetFocus() == window;
        {
            // The scope ends before the mark is drawn, so the focus attribute covers the text
            // alone.
            CellAttributesScope attributes(dc, focused ? AttrReverse : AttrNone);
            TextOutCells(dc, 0, 0, text, room);
        }
        TextOutBefore(dc, w, 0, state->popup ? u"▲" : u"▼");
    }
    FinishPainting(window, &paint);
    return 0;
}

// A null text adds an empty item. An open popup is repainted but keeps the size it was opened
// with.
LResult ComboAddString(WindowHandle window, LParam text) {
    ComboState* state = State(window);
    if (!state)
        return -1;
    const int32_t index =
        state->model.AddString(text ? reinterpret_cast<const char16_t*>(text) : u"");
    if (state->popup)
        InvalidateArea(state->popup, nullptr, true);
    return index;
}

LResult ComboResetContent(WindowHandle window) {
    ComboState* state = State(window);
    if (!state)
        return 0;
    if (state->popup)
        ClosePopup(window);
    // Destroying the popup may have run other code, so the state is read again before the items
    // go.
    if ((state = State(window)))
        state->model.ResetContent();
    InvalidateArea(window, nullptr, true);
    return 1;
}

LResult ComboGetSelection(WindowHandle window) {
    ComboState* state = State(window);
    return state ? state->model.CurrentSelection() : -1;
}

LResult ComboSetSelection(WindowHandle window, WParam index) {
    ComboState* state = State(window);
    if (!state)
        return -1;
    InvalidateArea(window, nullptr, true);
    // The casts turn an index of -1, sent as an unsigned WParam, back into -1.
    return state->model.SetCurrentSelection(static_cast<int32_t>(static_cast<LParam>(index)));
}

LResult ComboKeyDown(WindowHandle window, WParam key) {
    ComboState* state = State(window);
    if (!state || !IsWindowEnabled(window))
        return 0;
    const KeyBinding* binding = Binding(key, AltHeld());
    if (!binding)
        return 0;
    // These keys open the list here instead of going through the model's Key, because a window has
    // to be made as well. Track then returns once the list has closed, so this call lasts as long
    // as the list is open.
    if (binding->key == ComboKey::Toggle || binding->key == ComboKey::Enter) {
        if (OpenPopup(window))
            Track(window);
        return 0;
    }
    Settle(window, state->model.Key(binding->key));
    return 0;
}

LResult ComboMouseDown(WindowHandle window) {
    if (!IsWindowEnabled(window))
        return 0;
    SetFocus(window);
    // Moving the focus sends messages whose handlers may destroy the box, hence the check. Taps
    // made while the list is open are taken by Track.
    if (IsWindow(window) && OpenPopup(window))
        Track(window);
    return 0;
}

// The popup is not a child of the box, so it has to be destroyed explicitly.
LResult ComboDestroy(WindowHandle window) {
    ClosePopup(window);
    return 0;
}

} // namespace

WindowHandle GetComboPopup(WindowHandle combo) {
    ComboState* state = State(combo);
    return state && IsWindow(state->popup) ? state->popup : nullptr;
}

LResult ComboBoxProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case Msg::Create:
        return ComboCreate(window, reinterpret_cast<const CreateRecord*>(lParam));
    case Msg::Paint:
        return ComboPaint(window);
    case Msg::Destroy:
        return ComboDestroy(window);
    case ComboMsg::AddString:
        return ComboAddString(window, lParam);
    case ComboMsg::GetCurrentSelection:
        return ComboGetSelection(window);
    case ComboMsg::ResetContent:
        return ComboResetContent(window);
    case ComboMsg::SetCurrentSelection:
        return ComboSetSelection(window, wParam);
    case Msg::KeyDown:
        return ComboKeyDown(window, wParam);
    case Msg::LButtonDown:
        return ComboMouseDown(window);
    case Msg::GetDialogCode:
        return ArrowsAndEnterDialogCode(lParam); // Enter opens the list
    // The paint shows focus as reversed text and the disabled state as grey, so each of these
    // changes needs a redraw.
    case Msg::SetFocus:
    case Msg::KillFocus:
    case Msg::Enable:
        return RepaintThenDefault(window, message, wParam, lParam);
    case Msg::EraseBackground:
        return 1; // the paint fills the background with the parent's brush
    default:
        return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

// Keys and taps are not handled here, because Track takes them before they are dispatched.
LResult ComboPopupProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case Msg::Paint:
        return PopupPaint(window);
    case Msg::EraseBackground:
        return 1;
    default:
        return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

// Both classes are registered together, since OpenPopup creates its window by the second one's
// name.
void RegisterComboBoxClass(WindowSystem& system) {
    WindowClass info;
    info.procedure = ComboBoxProc;
    info.className = ControlClass::ComboBox;
    system.AddClass(info);
    WindowClass popup;
    popup.procedure = ComboPopupProc;
    popup.className = ComboPopupClassName;
    system.AddClass(popup);
}

} // namespace platform
