#include "platform/controls/edit_box.h"

#include "platform/controls/control_classes.h"
#include "platform/controls/control_styles.h"
#include "platform/controls/edit_keys.h"
#include "platform/controls/edit_model.h"
#include "platform/core/caret.h"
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
#include "platform/render/cell_grid.h"
#include "platform/render/screen_layout.h"
#include "platform/render/text_direction.h"

#include <algorithm>
#include <string>

namespace platform {
namespace {

// Per-window state, owned by the window once EditCreate has handed it over. The enabled flag is
// kept twice, in the window and in the model, and EditEnable keeps the two in step.
struct EditState : WindowData {
    EditModel model;
    bool border = false;
    char16_t pendingHigh = 0; // the first half of a pair typed as two character messages
};

// Null until EditCreate has attached the state, and also when the window's data is of another
// type, since the dynamic_cast then fails. Callers therefore test the result before using the
// model.
EditState* State(WindowHandle window) {
    return dynamic_cast<EditState*>(GetWindowData(window));
}

// The text area: a border takes one column on each side (in pixels, the line and a gap).
int Inset(const EditState& state) {
    // The same value must be used for layout, drawing and clicks, or the caret and the clicked
    // character drift apart from the drawn text.
    if (!state.border)
        return 0;
    return ScreenShowsPixels() ? 3 : 1;
}

// Proportional text: a character is as wide as the font draws it; a mark still gets room for
// the caret to stand on, as on the terminal.
int PixelCharWidth(char32_t ch) {
    // A combining mark may measure 0; the floor of 1 gives it a caret position of its own.
    return std::max(1, CharWidthUnits(ch));
}

// The rows in view: on pixels only the whole rows of text that fit, so that neither a row nor
// the arrow on the last one reaches past the frame.
int ViewRows(WindowHandle window) {
    if (!ScreenShowsPixels())
        return GetClientCells(window).Height();
    Rect client;
    ClientRect(window, &client);
    return std::max(1, client.Height() / LineHeightPixels);
}

void Layout(WindowHandle window, EditState& state) {
    const Rect cells = GetClientCells(window);
    state.model.SetViewSize(cells.Width() - 2 * Inset(state), ViewRows(window));
}

// Tells the parent that the user changed the text. Nothing of the box is used afterwards.
void NotifyChanged(WindowHandle window) {
    // The repaint is requested before the send, because the parent may destroy the box while
    // handling the notification.
    InvalidateArea(window, nullptr, true);
    SendMessage(GetParent(window), Msg::Command,
                MakeWParam(static_cast<uint16_t>(ControlId(window)), EditNotify::Changed),
                reinterpret_cast<LParam>(window));
}

// Shared end of the editing handlers. Handled means that something such as the caret moved without
// a text change, so the box is redrawn but the parent hears nothing. The return value is computed
// from the result alone, so it stays valid if the parent has destroyed the window.
LResult Apply(WindowHandle window, EditResult result) {
    if (result == EditResult::Changed)
        NotifyChanged(window);
    else if (result == EditResult::Handled)
        InvalidateArea(window, nullptr, true);
    return result == EditResult::Ignored ? 0 : 1;
}

// The model's options from the style bits.
struct StyleFlag {
    uint32_t bit;
    bool EditStyle::*option;
};
// Each row ties a window style bit to the EditStyle member it switches. EditCreate walks the
// table, so a new on/off option needs one more row here and no further code there.
constexpr StyleFlag StyleFlags[] = {
    {EditBoxStyle::MultiLine, &EditStyle::multiLine},
    {EditBoxStyle::WantReturn, &EditStyle::wantReturn},
    {EditBoxStyle::AutoHScroll, &EditStyle::autoHScroll},
    {EditBoxStyle::AutoVScroll, &EditStyle::autoVScroll},
    {EditBoxStyle::ReadOnly, &EditStyle::readOnly},
};

LResult EditCreate(WindowHandle window, const CreateRecord* create) {
    // Without a creation record the style counts as 0: every option off, no border, enabled and no
    // text.
    const uint32_t style = create ? create->style : 0;
    EditStyle options;
    for (const StyleFlag& flag : StyleFlags)
        options.*flag.option = (style & flag.bit) != 0;
    auto state = std::make_unique<EditState>();
    // This assignment replaces the whole model, so the width function, the enabled flag and the
    // text have to be set after it.
    state->model = EditModel(options);
    if (ScreenShowsPixels())
        state->model.SetWidthFunction(&PixelCharWidth);
    state->border = style & Style::Border;
    state->model.SetEnabled(!(style & Style::Disabled));
    if (create && create->title)
        state->model.SetText(create->title);
    // The move below empties the local pointer but leaves the object where it is, so this
    // reference still serves Layout.
    EditState& s = *state;
    SetWindowData(window, std::move(state));
    Layout(window, s);
    return 0;
}

// Draws text[begin, end) from cell x of row y; returns the cell after it.
int DrawPiece(PaintContext dc, const std::u16string& text, size_t begin, size_t end, int x, int y,
              int limit, uint8_t attributes) {
    // An empty piece or one starting at or past the limit leaves x unchanged, so EditPaint can
    // chain its three calls without testing which pieces exist.
    if (begin >= end || x >= limit)
        return x;
    // The attributes last until the scope ends, so the reverse video of a selection does not leak
    // into the next piece.
    CellAttributesScope scope(dc, attributes);
    return x +
           TextOutCells(dc, x, y, std::u16string_view(text).substr(begin, end - begin), limit - x);
}

// On pixels a row of a right-to-left paragraph in a box that shows text without a caret (the
// question and the answer) ends at the right edge, as that text is read; rows that do not fit
// start where every row starts. A box being typed into keeps its rows where its caret counts.
int RowStart(const EditModel& model, const EditRow& row, int inset, int limit, bool caretless) {
    const int start = inset + row.column;
    if (!caretless || !ScreenShowsPixels() || row.column != 0)
        return start;
    const std::u16string_view text = model.Text();
    const size_t lineBreak =
        row.begin == 0 ? std::u16string_view::npos : text.find_last_of(u"\r\n", row.begin - 1);
    const size_t paragraph = lineBreak == std::u16string_view::npos ? 0 : lineBreak + 1;
    const size_t end = std::min(text.find_first_of(u"\r\n", row.begin), text.size());
    if (!ReadsRightToLeft(text.substr(paragraph, end - paragraph)))
        return start;
    const int width = TextWidthUnits(text.substr(row.begin, row.end - row.begin));
    return std::max(start, limit - width);
}

// Text above or below the view shows as an arrow in the last column of the first or last
// row, so that a cut text never looks complete.
void DrawOverflowMarks(PaintContext dc, const EditModel& model, const Rect& cells) {
    if (!model.Style().multiLine || cells.Width() < 1 || cells.Height() < 1)
        return;
    const int width = TextWidthUnits(u"\u25B2");
    // On pixels inside the frame's line.
    const int column = cells.Width() - width - (ScreenShowsPixels() ? 2 : 0);
    if (model.FirstRow() > 0)
        TextOutCells(dc, column, 0, u"\u25B2", width);
    if (model.FirstRow() + model.ViewRows() < model.RowCount())
        TextOutCells(dc, column, std::min(cells.Height(), model.ViewRows()) - 1, u"\u25BC", width);
}

LResult EditPaint(WindowHandle window) {
    PaintRecord paint;
    const PaintContext dc = StartPainting(window, &paint);
    EditState* state = State(window);
    const bool enabled = IsWindowEnabled(window);
    const bool quiet = !enabled || (state && state->model.ReadOnly());
    auto brush = reinterpret_cast<BrushHandle>(
        SendMessage(GetParent(window), quiet ? Msg::CtlColorStatic : Msg::CtlColorEdit,
                    reinterpret_cast<WParam>(dc), reinterpret_cast<LParam>(window)));
    if (!brush)
        brush = SystemColourBrush(SysColour::Window);
    Rect client;
    ClientRect(window, &client);
    FillRect(dc, &client, brush);
    // A read-only box keeps the text colour when disabled too: it shows text, asks for none.
    if (!enabled && !(state && state->model.ReadOnly()))
        SetTextColour(dc, SystemColour(SysColour::GrayText));
    if (!state) {
        FinishPainting(window, &paint);
        return 0;
    }
    const Rect cells = GetClientCells(dc);
    const int inset = Inset(*state);
    if (state->border && !ScreenShowsPixels() && cells.Width() >= 2)
        for (int y = 0; y < cells.Height(); ++y) {
            TextOutCells(dc, 0, y, u"│", 1);
            TextOutCells(dc, cells.Width() - 1, y, u"│", 1);
        }
    const EditModel& model = state->model;
    const std::u16string& text = model.Text();
    const bool focused = enabled && GetFocus() == window;
    const size_t selStart = focused ? model.SelectionStart() : 0;
    const size_t selEnd = focused ? model.SelectionEnd() : 0;
    const int limit = cells.Width() - inset;
    const std::vector<EditRow> rows = model.VisibleRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const EditRow& row = rows[i];
        const int y = static_cast<int>(i);
        // Before, inside and after the selection.
        const size_t a = std::clamp(selStart, row.begin, row.end);
        const size_t b = std::clamp(selEnd, row.begin, row.end);
        int x = RowStart(model, row, inset, limit, quiet);
        x = DrawPiece(dc, text, row.begin, a, x, y, limit, AttrNone);
        x = DrawPiece(dc, text, a, b, x, y, limit, AttrReverse);
        DrawPiece(dc, text, b, row.end, x, y, limit, AttrNone);
    }
    DrawOverflowMarks(dc, model, cells);
    // The caret: the cell it stands on, reversed, and the terminal's cursor there.
    const EditCaretCell caret = model.CaretCell();
    if (focused) {
        SetCaretCell(window, inset + caret.x, caret.y);
        if (caret.visible)
            ShowCaret(window);
        else
            HideCaret(window);
    }
    // In pixels the front end draws the caret as a bar between characters.
    if (focused && caret.visible && !ScreenShowsPixels()) {
        std::u16string under = u" ";
        const size_t at = model.Caret();
        if (at < text.size() && text[at] != u'\r' && text[at] != u'\n')
            under = text.substr(at, model.NextCharacter(at) - at);
        CellAttributesScope attributes(dc, AttrReverse);
        TextOutCells(dc, inset + caret.x, caret.y, under, limit - inset - caret.x);
    }
    // On pixels the frame comes last: a row of text that reaches the edge never breaks it.
    if (state->border && ScreenShowsPixels())
        FrameRect(dc, &client, SystemColourBrush(SysColour::WindowText));
    FinishPainting(window, &paint);
    return 0;
}

LResult EditSetText(WindowHandle window, LParam text) {
    // The default procedure gets the text too, so the window's own text is set along with the
    // model's. A null pointer empties the model. The parent gets no change notification, since the
    // user did not type this.
    DefaultWindowProcedure(window, Msg::SetText, 0, text);
    if (EditState* state = State(window))
        state->model.SetText(text ? reinterpret_cast<const char16_t*>(text) : u"");
    InvalidateArea(window, nullptr, true);
    return 1;
}

LResult EditGetText(WindowHandle window, WParam maxCount, LParam buffer) {
    EditState* state = State(window);
    if (!state || maxCount == 0)
        return 0;
    // Capped before the cast, so that a huge count does not turn negative as a 32-bit integer.
    const int32_t count = static_cast<int32_t>(std::min<WParam>(maxCount, 0x7FFFFFFF));
    return state->model.GetText(reinterpret_cast<char16_t*>(buffer), count);
}

LResult EditGetTextLength(WindowHandle window) {
    EditState* state = State(window);
    return state ? state->model.TextLength() : 0;
}

// Covers the enabled state alone. Read-only is a separate matter, so a read-only box still takes
// keys, clicks and focus.
bool Editable(WindowHandle window) {
    return IsWindowEnabled(window);
}

LResult EditChar(WindowHandle window, WParam wParam) {
    EditState* state = State(window);
    if (!state || !Editable(window))
        return 0;
    const char16_t unit = static_cast<char16_t>(wParam & 0xFFFF);
    if (IsHighSurrogate(unit)) {
        // Nothing is typed or redrawn until the second half comes. A second high half replaces the
        // first, and any other character drops it.
        state->pendingHigh = unit;
        return 0;
    }
    char32_t ch = unit;
    if (IsLowSurrogate(unit)) {
        // A low half with no high half before it is no character and is ignored.
        if (!state->pendingHigh)
            return 0;
        // Each half carries 10 bits. D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600.
        ch = 0x10000 + ((static_cast<char32_t>(state->pendingHigh) - 0xD800) << 10) +
             (unit - 0xDC00);
    }
    state->pendingHigh = 0;
    // Control characters come as keys (Enter, Backspace, Tab, Esc) and are no text.
    if (ch < 0x20 || ch == 0x7F)
        return 0;
    return Apply(window, state->model.Type(ch));
}

LResult EditCopy(WindowHandle window, bool cut) {
    EditState* state = State(window);
    if (!state || !state->model.HasSelection())
        return 0;
    // Copied before the removal below, because the selected text is gone from the model
    // afterwards.
    SetClipboardText(state->model.SelectedText());
    // On a disabled or read-only box a cut thus acts as a plain copy and still reports success.
    if (!cut || !Editable(window) || state->model.ReadOnly())
        return 1;
    return Apply(window, state->model.ReplaceSelection(u""));
}

LResult EditPaste(WindowHandle window) {
    EditState* state = State(window);
    if (!state || !Editable(window))
        return 0;
    return Apply(window, state->model.Paste(GetClipboardText()));
}

LResult EditUndo(WindowHandle window) {
    EditState* state = State(window);
    if (!state || !Editable(window))
        return 0;
    return Apply(window, state->model.Key(EditKey::Undo));
}

LResult EditKeyDown(WindowHandle window, WParam key) {
    EditState* state = State(window);
    if (!state || !Editable(window))
        return 0;
    const bool shift = GetKeyState(VirtualKey::Shift) < 0;
    // GetKeyState is negative while a key is down. BindEditKey turns the key and its modifiers
    // into a command, so this handler knows no key codes itself; clipboard commands share their
    // handlers with the Cut, Copy and Paste messages.
    const EditBinding binding =
        BindEditKey(static_cast<uint32_t>(key), shift, GetKeyState(VirtualKey::Control) < 0,
                    GetKeyState(VirtualKey::Menu) < 0);
    switch (binding.command) {
    case EditCommand::Key:
        return Apply(window, state->model.Key(binding.key, shift, binding.ctrl));
    case EditCommand::Cut:
        return EditCopy(window, true);
    case EditCommand::Copy:
        return EditCopy(window, false);
    case EditCommand::Paste:
        return EditPaste(window);
    case EditCommand::None:
        break;
    }
    return 0;
}

LResult EditMouseDown(WindowHandle window, LParam where) {
    EditState* state = State(window);
    if (!state || !Editable(window))
        return 0;
    SetFocus(window);
    // Moving the focus sends messages to other code, which may destroy this window; the state
    // pointer must not be used then.
    if (!IsWindow(window))
        return 0;
    const Point cell = ClientPixelToCell(window, Point{LParamX(where), LParamY(where)});
    // The inset is taken off to get from window cells to text cells. A click on the left border
    // would give a negative column, so it counts as column 0. Shift is passed on with the click.
    state->model.Click(std::max(0, cell.x - Inset(*state)), cell.y,
                       GetKeyState(VirtualKey::Shift) < 0);
    InvalidateArea(window, nullptr, true);
    return 0;
}

// The wheel scrolls the rows, also of a disabled box: reading is no editing.
LResult EditWheel(WindowHandle window, WParam wParam) {
    EditState* state = State(window);
    if (!state || !state->model.Style().multiLine)
        return 0;
    // The turn is the signed high word: a positive value moves one row towards the start, whatever
    // its size.
    const int turn = static_cast<int16_t>(HighWord(wParam));
    const int before = state->model.FirstRow();
    state->model.ScrollRows(turn > 0 ? -1 : 1);
    // At either end of the text the first row stays put, and the repaint is skipped.
    if (state->model.FirstRow() != before)
        InvalidateArea(window, nullptr, true);
    return 1;
}

LResult EditDialogCode(WindowHandle window, LParam message) {
    LResult code = DialogCode::WantChars | DialogCode::HasSetSelection | DialogCode::WantArrows;
    // A want-return box keeps Enter from the dialog; any multi-line box keeps Ctrl+Enter,
    // which breaks the line there.
    const auto* m = reinterpret_cast<const Message*>(message);
    const EditState* state = State(window);
    // The message pointer may be null, in which case the basic codes are returned. Enter is
    // claimed just for a key-down message, so a single-line box leaves it to the dialog.
    if (m && m->message == Msg::KeyDown && m->wParam == VirtualKey::Return && state &&
        state->model.Style().multiLine &&
        (state->model.Style().wantReturn || GetKeyState(VirtualKey::Control) < 0))
        code |= DialogCode::WantAllKeys;
    return code;
}

LResult EditSetSelection(WindowHandle window, WParam start, LParam end) {
    if (EditState* state = State(window)) {
        // Both ends are narrowed to signed 32 bits, so a -1 given in either parameter reaches the
        // model as -1.
        state->model.SetSelection(static_cast<int32_t>(static_cast<LParam>(start)),
                                  static_cast<int32_t>(end));
        InvalidateArea(window, nullptr, true);
    }
    return 1;
}

LResult EditSize(WindowHandle window) {
    // The view size must follow the window, as the model works out its visible rows and caret cell
    // from it.
    if (EditState* state = State(window))
        Layout(window, *state);
    InvalidateArea(window, nullptr, true);
    return 0;
}

LResult EditEnable(WindowHandle window, WParam enable) {
    if (EditState* state = State(window))
        state->model.SetEnabled(enable != 0);
    InvalidateArea(window, nullptr, true);
    return 0;
}

// The caret lives while the box has the focus; the paint places it.
LResult EditFocusChange(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    // Creation and destruction pair up with gaining and losing the focus. The repaint then shows
    // or removes the selection highlight and the caret cell, which EditPaint draws for a focused
    // box.
    if (message == Msg::SetFocus)
        CreateCaret(window);
    else
        DestroyCaret();
    InvalidateArea(window, nullptr, true);
    return DefaultWindowProcedure(window, message, wParam, lParam);
}

} // namespace

LResult EditProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case Msg::Create:
        return EditCreate(window, reinterpret_cast<const CreateRecord*>(lParam));
    case Msg::Size:
        return EditSize(window);
    case Msg::Paint:
        return EditPaint(window);
    case Msg::SetText:
        return EditSetText(window, lParam);
    case Msg::GetText:
        return EditGetText(window, wParam, lParam);
    case Msg::GetTextLength:
        return EditGetTextLength(window);
    case Msg::Char:
        return EditChar(window, wParam);
    case Msg::KeyDown:
        return EditKeyDown(window, wParam);
    case Msg::Cut:
        return EditCopy(window, true);
    case Msg::Copy:
        return EditCopy(window, false);
    case Msg::Paste:
        return EditPaste(window);
    case Msg::Undo:
        return EditUndo(window);
    case Msg::LButtonDown:
        return EditMouseDown(window, lParam);
    case Msg::MouseWheel:
        return EditWheel(window, wParam);
    case Msg::GetDialogCode:
        return EditDialogCode(window, lParam);
    case EditMsg::HiddenRows:
        if (const EditState* state = State(window)) {
            const EditModel& model = state->model;
            const int below = model.RowCount() - model.FirstRow() - model.ViewRows();
            return static_cast<LResult>(MakeLParam(model.FirstRow(), std::max(0, below)));
        }
        return 0;
    case EditMsg::SetSelection:
        return EditSetSelection(window, wParam, lParam);
    case Msg::Enable:
        return EditEnable(window, wParam);
    case Msg::SetFocus:
    case Msg::KillFocus:
        return EditFocusChange(window, message, wParam, lParam);
    case Msg::EraseBackground:
        return 1; // the paint fills the background with the parent's brush
    default:
        return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

void RegisterEditClass(WindowSystem& system) {
    WindowClass info;
    info.procedure = EditProc;
    info.className = ControlClass::Edit;
    info.growsWithScreen = [](uint32_t style) { return (style & EditBoxStyle::MultiLine) != 0; };
    system.AddClass(info);
}

} // namespace platform
