/*
 * Maps a key press to an edit box action by searching one constant table for an exact match of the
 * virtual key and the Ctrl/Alt chord. BindEditKey folds the two modifiers into chord bits, walks
 * the rows in order and hands back the command, the model key and the ctrl flag of the match.
 * Nothing is stored between calls, and a press without a row comes back as EditCommand::None.
 */
#include "platform/controls/edit_keys.h"

#include "platform/core/virtual_keys.h"

namespace platform {
namespace {

// Bits that are or-ed together: Ctrl with Alt gives 3, a value that appears in no row, so such a
// press is not bound.
enum Chord : uint8_t { Plain = 0, Ctrl = 1, Alt = 2 };

// ctrl is what EditModel::Key receives, not whether Ctrl was held, so the Ctrl+Left row has it
// false. The clipboard rows hold EditKey::Left merely to fill the field.
struct Row {
    uint32_t virtualKey;
    uint8_t chord;
    EditCommand command;
    EditKey key;
    bool ctrl;
};

// Virtual key codes of letters equal their upper-case ASCII codes, so the table must pass 'B', not
// 'b'.
constexpr uint32_t Letter(char c) {
    return static_cast<uint32_t>(c);
}

constexpr EditCommand K = EditCommand::Key;

// Desktop habits for the clipboard, select all and undo; the line editor's habits where they
// do not clash with them (Ctrl+A selects all, so Home alone goes to the line start).
constexpr Row KeyRows[] = {
    {VirtualKey::Left, Plain, K, EditKey::Left, false},
    {VirtualKey::Right, Plain, K, EditKey::Right, false},
    {VirtualKey::Up, Plain, K, EditKey::Up, false},
    {VirtualKey::Down, Plain, K, EditKey::Down, false},
    {VirtualKey::Home, Plain, K, EditKey::Home, false},
    {VirtualKey::End, Plain, K, EditKey::End, false},
    {VirtualKey::Prior, Plain, K, EditKey::PageUp, false},
    {VirtualKey::Next, Plain, K, EditKey::PageDown, false},
    {VirtualKey::Back, Plain, K, EditKey::Backspace, false},
    {VirtualKey::Delete, Plain, K, EditKey::Delete, false},
    {VirtualKey::Return, Plain, K, EditKey::Enter, false},
    {VirtualKey::Return, Ctrl, K, EditKey::Enter, true},
    {VirtualKey::Home, Ctrl, K, EditKey::Home, true},
    {VirtualKey::End, Ctrl, K, EditKey::End, true},
    {VirtualKey::Up, Ctrl, K, EditKey::Up, false},
    {VirtualKey::Down, Ctrl, K, EditKey::Down, false},
    {VirtualKey::Left, Ctrl, K, EditKey::WordLeft, false},
    {VirtualKey::Left, Alt, K, EditKey::WordLeft, false},
    {VirtualKey::Right, Ctrl, K, EditKey::WordRight, false},
    {VirtualKey::Right, Alt, K, EditKey::WordRight, false},
    {Letter('B'), Alt, K, EditKey::WordLeft, false},
    {Letter('F'), Alt, K, EditKey::WordRight, false},
    {Letter('B'), Ctrl, K, EditKey::Left, false},
    {Letter('F'), Ctrl, K, EditKey::Right, false},
    {Letter('E'), Ctrl, K, EditKey::End, false},
    {VirtualKey::Back, Ctrl, K, EditKey::DeleteWordBack, false},
    {VirtualKey::Back, Alt, K, EditKey::DeleteWordBack, false},
    {Letter('W'), Ctrl, K, EditKey::DeleteWordBack, false},
    {VirtualKey::Delete, Ctrl, K, EditKey::DeleteWordForward, false},
    {VirtualKey::Delete, Alt, K, EditKey::DeleteWordForward, false},
    {Letter('D'), Alt, K, EditKey::DeleteWordForward, false},
    {Letter('D'), Ctrl, K, EditKey::Delete, false},
    {Letter('U'), Ctrl, K, EditKey::DeleteToLineStart, false},
    {Letter('K'), Ctrl, K, EditKey::DeleteToLineEnd, false},
    {Letter('A'), Ctrl, K, EditKey::SelectAll, false},
    {Letter('Z'), Ctrl, K, EditKey::Undo, false},
    {Letter('Y'), Ctrl, K, EditKey::Redo, false},
    {Letter('X'), Ctrl, EditCommand::Cut, EditKey::Left, false},
    {Letter('C'), Ctrl, EditCommand::Copy, EditKey::Left, false},
    {Letter('V'), Ctrl, EditCommand::Paste, EditKey::Left, false},
};

} // namespace

// Shift is not part of the match. Except on the Undo row it changes nothing here, and the caller
// has to pass it to EditModel::Key itself for the selection to extend.
EditBinding BindEditKey(uint32_t virtualKey, bool shift, bool ctrl, bool alt) {
    const uint8_t chord = static_cast<uint8_t>((ctrl ? Ctrl : Plain) | (alt ? Alt : Plain));
    for (const Row& row : KeyRows) {
        if (row.virtualKey != virtualKey || row.chord != chord)
            continue;
        // Ctrl+Shift+Z makes again what Ctrl+Z took back, where the terminal tells them apart.
        if (row.key == EditKey::Undo && shift)
            return {K, EditKey::Redo, false};
        return {row.command, row.key, row.ctrl};
    }
    return {};
}

} // namespace platform
