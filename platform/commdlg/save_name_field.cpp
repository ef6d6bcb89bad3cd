/*
 * Edits one line of text that is kept as the window text, while the field's own state holds just
 * the caret and the scroll offset. Each edit fetches a copy of the text, changes it, stores it
 * with SetWindowText and then calls Update to scroll, place the caret and repaint. Storing comes
 * back through Msg::SetText, which clamps the caret to the new text, so edits work out the final
 * caret beforehand and set it afterwards. Offsets count UTF-16 units, but widths count cells, and
 * Cells converts between them.
 */
#include "platform/commdlg/save_name_field.h"

#include "platform/core/caret.h"
#include "platform/core/default_proc.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/paint.h"
#include "platform/core/virtual_keys.h"
#include "platform/core/window_class.h"
#include "platform/core/window_data.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/gdi/cell_drawing.h"
#include "platform/gdi/drawing.h"
#include "platform/render/char_width.h"

#include <algorithm>
#include <string>

namespace platform {
namespace {

constexpr ColorRef FieldColour = MakeRgb(255, 255, 224);
constexpr ColorRef TextColour = MakeRgb(0, 0, 0);

struct FieldState : WindowData {
    size_t caret = 0;  // in UTF-16 units, never inside a surrogate pair
    size_t scroll = 0; // first unit shown
};

FieldState* State(Hwnd field) {
    return dynamic_cast<FieldState*>(GetWindowData(field));
}

// The buffer has one unit more than the text for the terminator that GetWindowText writes; the
// last resize drops it again.
std::u16string Text(Hwnd field) {
    const int length = GetWindowTextLength(field);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    GetWindowText(field, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

// True for the second half of a surrogate pair. The editing code uses it to step over or erase
// both halves together.
bool Low(char16_t ch) {
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

// Width on screen, with each surrogate pair measured as one character. The units D83D DE00 give
// 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A half without its partner is measured by itself.
int Cells(std::u16string_view text) {
    int cells = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t ch = text[i];
        if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < text.size() && Low(text[i + 1])) {
            ch = 0x10000 + ((ch - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        cells += CharWidth(ch);
    }
    return cells;
}

// Keeps the caret on screen and shows it where it stands.
void Update(Hwnd field, FieldState& state, const std::u16string& text) {
    // One cell is kept back so that the caret still fits after the last visible character.
    const int width = std::max(1, GetClientCells(field).Width() - 1);
    // Comes first, because the substr calls below need scroll <= caret <= text.size().
    state.caret = std::min(state.caret, text.size());
    if (state.scroll > state.caret)
        state.scroll = state.caret;
    // Drops whole characters from the left until the part before the caret fits. With 9 usable
    // cells and the caret after 12 one-cell characters, scroll goes from 0 to 3. It ends at the
    // caret at the latest, where the measured part is empty.
    while (Cells(std::u16string_view(text).substr(state.scroll, state.caret - state.scroll)) >
           width)
        state.scroll += Low(text[state.scroll + 1]) ? 2 : 1;
    // The caret exists only between Msg::SetFocus and Msg::KillFocus, so an unfocused field
    // updates its offsets and leaves the caret alone.
    if (GetFocus() == field) {
        SetCaretCell(
            field,
            Cells(std::u16string_view(text).substr(state.scroll, state.caret - state.scroll)), 0);
        ShowCaret(field);
    }
    InvalidateRect(field, nullptr, true);
}

// Shared by typing and pasting, so both get the same filter and limit. Text that does not fit is
// cut off, not refused as a whole.
void Insert(Hwnd field, std::u16string_view typed) {
    FieldState* state = State(field);
    if (!state)
        return;
    std::u16string text = Text(field);
    std::u16string clean;
    // Control characters are left out before the room is measured, so they use up none of it.
    for (char16_t ch : typed)
        if (ch >= 0x20 && ch != 0x7F)
            clean.push_back(ch);
    // The comparison keeps the unsigned subtraction from wrapping if the window text was set from
    // outside to more than the limit. With 257 units present, a paste of 5 keeps its first 2.
    const size_t room = text.size() < SaveNameFieldLimit ? SaveNameFieldLimit - text.size() : 0;
    if (clean.size() > room) {
        clean.resize(room);
        if (!clean.empty() && !Low(clean.back()) && clean.back() >= 0xD800 &&
            clean.back() <= 0xDBFF)
            clean.pop_back(); // never half a pair
    }
    text.insert(state->caret, clean);
    const size_t caret = state->caret + clean.size();
    SetWindowText(field, text.c_str());
    state->caret = caret;
    Update(field, *state, text);
}

LResult FieldChar(Hwnd field, WParam ch) {
    FieldState* state = State(field);
    if (!state)
        return 0;
    if (ch == 0x08) {
        std::u16string text = Text(field);
        if (state->caret == 0)
            return 0;
        // Goes back one unit, or two when the caret stands after a surrogate pair.
        size_t from = state->caret - 1;
        if (from > 0 && Low(text[from]))
            --from;
        text.erase(from, state->caret - from);
        SetWindowText(field, text.c_str());
        // Set from the local value because storing the shorter text may already have clamped the
        // caret.
        state->caret = from;
        Update(field, *state, text);
        return 0;
    }
    // Enter, Tab and other control characters insert nothing; Backspace was dealt with above.
    if (ch < 0x20 || ch == 0x7F)
        return 0;
    const char16_t unit = static_cast<char16_t>(ch);
    Insert(field, std::u16string_view(&unit, 1));
    return 0;
}

LResult FieldKey(Hwnd field, WParam key) {
    FieldState* state = State(field);
    if (!state)
        return 0;
    std::u16string text = Text(field);
    switch (key) {
    case VirtualKey::Left:
        if (state->caret > 0)
            state->caret -= (state->caret > 1 && Low(text[state->caret - 1])) ? 2 : 1;
        break;
    case VirtualKey::Right:
        if (state->caret < text.size())
            state->caret += (state->caret + 1 < text.size() && Low(text[state->caret + 1])) ? 2 : 1;
        break;
    case VirtualKey::Home:
        state->caret = 0;
        break;
    case VirtualKey::End:
        state->caret = text.size();
        break;
    case VirtualKey::Delete:
        // The caret stays where it is, and the following text moves up to it. At the end of the
        // text there is nothing to erase.
        if (state->caret < text.size()) {
            const size_t count =
                (state->caret + 1 < text.size() && Low(text[state->caret + 1])) ? 2 : 1;
            text.erase(state->caret, count);
            SetWindowText(field, text.c_str());
        }
        break;
    // Other keys return before Update, so they cause no repaint.
    default:
        return 0;
    }
    Update(field, *state, text);
    return 0;
}

LResult FieldPaint(Hwnd field) {
    PaintRecord paint;
    const Hdc dc = BeginPaint(field, &paint);
    const Rect cells = GetClientCells(dc);
    FillCells(dc, cells, FieldColour);
    SetBkMode(dc, BackgroundMode::Transparent);
    SetTextColor(dc, TextColour);
    if (const FieldState* state = State(field)) {
        const std::u16string text = Text(field);
        // The offset is limited to the text's length because substr throws when it starts past the
        // end.
        TextOutCells(dc, 0, 0,
                     std::u16string_view(text).substr(std::min(state->scroll, text.size())),
                     cells.Width());
    }
    EndPaint(field, &paint);
    return 0;
}

LResult FieldProc(Hwnd field, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case Msg::Create:
        SetWindowData(field, std::make_unique<FieldState>());
        return 0;
    case Msg::Paint:
        return FieldPaint(field);
    case Msg::EraseBackground:
        return 1;
    case Msg::Char:
        return FieldChar(field, wParam);
    case Msg::KeyDown:
        return FieldKey(field, wParam);
    case Msg::Paste: {
        std::u16string pasted = GetClipboardText();
        // Without a line break the search gives npos, and substr then keeps everything. A paste of
        // "a\r\nb" inserts "a".
        pasted = pasted.substr(0, pasted.find_first_of(u"\r\n"));
        Insert(field, pasted);
        return 0;
    }
    case Msg::LButtonDown:
        SetFocus(field);
        return 0;
    case Msg::SetFocus:
        // Created before Update, which places and shows it. Gaining the focus puts the caret at
        // the end of the text, wherever it stood before.
        CreateCaret(field);
        if (FieldState* state = State(field)) {
            state->caret = Text(field).size();
            Update(field, *state, Text(field));
        }
        return 0;
    case Msg::KillFocus:
        DestroyCaret();
        return 0;
    case Msg::SetText: {
        // The default procedure has to store the text first, since the lines below read it back.
        // The caret keeps its place if the new text is long enough.
        const LResult result = DefWindowProc(field, message, wParam, lParam);
        if (FieldState* state = State(field)) {
            const std::u16string text = Text(field);
            state->caret = std::min(state->caret, text.size());
            Update(field, *state, text);
        }
        return result;
    }
    case Msg::GetDialogCode:
        // Asks for characters and arrows but, unlike the list, not for Enter.
        return DialogCode::WantChars | DialogCode::WantArrows | DialogCode::HasSetSelection;
    default:
        return DefWindowProc(field, message, wParam, lParam);
    }
}

} // namespace

void RegisterSaveNameFieldClass(WindowSystem& system) {
    WindowClass info;
    info.procedure = FieldProc;
    info.className = SaveNameFieldClassName;
    system.AddClass(info);
}

} // namespace platform
