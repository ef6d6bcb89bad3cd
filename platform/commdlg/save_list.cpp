/*
 * Draws and drives a one-column list over entries that belong to a SaveDialogModel. Each window
 * carries its own state: a borrowed model, the selected index and the first index shown. Keys and
 * taps go through Select, which keeps the selection in range and in view and asks for a repaint;
 * Enter and taps then go on to Choose, which tells the parent. The list never changes the model,
 * so whoever changes the entries must call SetSaveListModel again to bring selection and scrolling
 * in line.
 */
#include "platform/commdlg/save_list.h"

#include "platform/commdlg/save_dialog_model.h"
#include "platform/core/default_proc.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/paint.h"
#include "platform/core/virtual_keys.h"
#include "platform/core/window_cells.h"
#include "platform/core/window_class.h"
#include "platform/core/window_data.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gdi/cell_drawing.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/render/cell_grid.h"

#include <algorithm>
#include <string>

namespace platform {
namespace {

constexpr ColorRef ListColour = MakeRgb(255, 255, 255);
constexpr ColorRef TextColour = MakeRgb(0, 0, 0);
constexpr ColorRef FolderColour = MakeRgb(0, 0, 160);

// After Select has run, selection is -1 only for an empty list, and top is the index of the entry
// in the first row.
struct SaveListState : WindowData {
    const SaveDialogModel* model = nullptr;
    int selection = -1;
    int top = 0;
};

// Null when the window carries no data or data of another type, so callers check before use.
SaveListState* State(WindowHandle list) {
    return dynamic_cast<SaveListState*>(GetWindowData(list));
}

// A list without a model counts as empty.
int Count(const SaveListState& state) {
    return state.model ? static_cast<int>(state.model->Entries().size()) : 0;
}

// At least 1 even in a window too low for a row: with 0, Page Up and Page Down would not move, and
// Select would scroll to just past the selection.
int Rows(WindowHandle list) {
    return std::max(1, GetClientCells(list).Height());
}

// Takes any index and clamps it, so callers may pass one step or page too far. Scrolls no more
// than needed: with 14 rows and top at 0, selecting index 14 moves top to 1.
void Select(WindowHandle list, SaveListState& state, int index) {
    const int count = Count(state);
    // Handled apart, because std::clamp needs a lower bound no higher than the upper, and an empty
    // list would give it 0 and -1.
    if (count == 0) {
        state.selection = -1;
        state.top = 0;
    } else {
        state.selection = std::clamp(index, 0, count - 1);
        const int rows = Rows(list);
        if (state.selection < state.top)
            state.top = state.selection;
        if (state.selection >= state.top + rows)
            state.top = state.selection - rows + 1;
    }
    InvalidateArea(list, nullptr, true);
}

// The message is sent, not posted, so the parent may replace the entries and reset this state
// before the call returns. Callers therefore do nothing with the list afterwards.
void Choose(WindowHandle list, const SaveListState& state) {
    if (state.selection < 0)
        return;
    SendMessage(GetParent(list), Msg::Command,
                MakeWParam(static_cast<uint16_t>(ControlId(list)), SaveListChosen),
                static_cast<LParam>(state.selection));
}

LResult ListPaint(WindowHandle list) {
    PaintRecord paint;
    const PaintContext dc = StartPainting(list, &paint);
    const Rect cells = GetClientCells(dc);
    // On pixels the rows end above the list's bottom edge: the part below them is filled too,
    // or what lay there before (the page, a closed menu) would stay on screen.
    Rect client;
    ClientRect(list, &client);
    const BrushHandle brush = MakeSolidBrush(ListColour);
    FillRect(dc, &client, brush);
    DeleteGraphicsObject(brush);
    FillCells(dc, cells, ListColour);
    SetBackgroundMode(dc, BackgroundMode::Transparent);
    // Without state the list is still filled with its background, and painting is still finished
    // below.
    if (const SaveListState* state = State(list)) {
        const bool focused = GetFocus() == list;
        for (int row = 0; row < cells.Height(); ++row) {
            const int index = state->top + row;
            if (index >= Count(*state))
                break;
            const SaveDialogEntry& entry = state->model->Entries()[static_cast<size_t>(index)];
            std::u16string text = u" " + entry.name + (entry.isFolder ? u"/" : u"");
            // Padded to the full width so that the selection mark covers the whole row: in 76
            // columns, " docs/" gets 70 spaces.
            if (static_cast<int>(text.size()) < cells.Width())
                text.append(static_cast<size_t>(cells.Width()) - text.size(), u' ');
            const bool selected = index == state->selection;
            SetTextColour(dc, entry.isFolder ? FolderColour : TextColour);
            // Without the focus the selection is underlined instead of reversed, so it stays
            // visible while the user types a name.
            CellAttributesScope attributes(dc, selected ? (focused ? AttrReverse : AttrUnderline)
                                                        : AttrNone);
            TextOutCells(dc, 0, row, text, cells.Width());
        }
    }
    FinishPainting(list, &paint);
    return 0;
}

// The moves pass unchecked targets and leave the limits to Select: Up on the first entry asks for
// -1 and stays at 0.
LResult ListKey(WindowHandle list, WParam key) {
    SaveListState* state = State(list);
    if (!state)
        return 0;
    const int page = Rows(list);
    switch (key) {
    case VirtualKey::Up:
        Select(list, *state, state->selection - 1);
        break;
    case VirtualKey::Down:
        Select(list, *state, state->selection + 1);
        break;
    case VirtualKey::Prior:
        Select(list, *state, state->selection - page);
        break;
    case VirtualKey::Next:
        Select(list, *state, state->selection + page);
        break;
    case VirtualKey::Home:
        Select(list, *state, 0);
        break;
    case VirtualKey::End:
        Select(list, *state, Count(*state) - 1);
        break;
    case VirtualKey::Return:
        Choose(list, *state);
        break;
    default:
        break;
    }
    return 0;
}

// A single tap both selects and chooses. With top at 5, a tap on row 3 means index 8; a tap below
// the last entry only takes the focus.
LResult ListTap(WindowHandle list, LParam where) {
    SaveListState* state = State(list);
    if (!state)
        return 0;
    SetFocus(list);
    const Point cell = ClientPixelToCell(list, Point{LParamX(where), LParamY(where)});
    const int index = state->top + cell.y;
    if (index < 0 || index >= Count(*state))
        return 0;
    // Has to come before Choose, which reports the stored selection.
    Select(list, *state, index);
    Choose(list, *state);
    return 0;
}

LResult SaveListProc(WindowHandle list, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case Msg::Create:
        SetWindowData(list, std::make_unique<SaveListState>());
        return 0;
    case Msg::Paint:
        return ListPaint(list);
    // Nothing to erase, as ListPaint fills the whole client area itself.
    case Msg::EraseBackground:
        return 1;
    case Msg::KeyDown:
        return ListKey(list, wParam);
    case Msg::LButtonDown:
        return ListTap(list, lParam);
    // The look of the selected row depends on the focus, so both changes need a repaint.
    case Msg::SetFocus:
    case Msg::KillFocus:
        InvalidateArea(list, nullptr, true);
        return 0;
    case Msg::GetDialogCode:
        // Enter chooses the entry here instead of pressing the dialog's OK.
        return DialogCode::WantArrows |
               (wParam == VirtualKey::Return ? DialogCode::WantAllKeys : 0);
    default:
        return DefaultWindowProcedure(list, message, wParam, lParam);
    }
}

} // namespace

// Also called with the same model after its entries have changed. Select then settles the
// selection: 0, or -1 when there are no entries or no model.
void SetSaveListModel(WindowHandle list, const SaveDialogModel* model) {
    if (SaveListState* state = State(list)) {
        state->model = model;
        state->top = 0;
        Select(list, *state, 0);
    }
}

int GetSaveListSelection(WindowHandle list) {
    const SaveListState* state = State(list);
    return state ? state->selection : -1;
}

void RegisterSaveListClass(WindowSystem& system) {
    WindowClass info;
    info.procedure = SaveListProc;
    info.className = SaveListClassName;
    // Answers true whatever the argument, so each list of this class counts as growing with the
    // screen.
    info.growsWithScreen = [](uint32_t) { return true; };
    system.AddClass(info);
}

} // namespace platform
