#pragma once
// The window's keys as the terminal front end delivers the same keys: the same Key values and
// modifiers, so that every key the program knows works alike in both. A table, apart from the
// window, so that it can be checked without a display.

#include "platform/frontends/frontend.h"

#include <SDL_keyboard.h>

namespace platform {

// The modifiers of an SDL modifier state: Shift, Ctrl and Alt (the AltGr of layouts that
// type with it is no Alt).
uint8_t ModifiersOf(uint16_t sdlModifiers);

// The key event of a key press; kind None when the press gives none here: a character typed
// without Ctrl or Alt comes as committed text instead (SDL_TEXTINPUT), so that input methods
// and every keyboard layout work, and a lone modifier key is nothing.
// - Enter, Tab, Escape, Backspace, Insert, Delete, the arrows, Home, End, Page Up/Down and
//   F1..F12 with their modifiers; Shift+Tab is BackTab (with Shift); the keypad's keys with
//   Num Lock off are the editing keys they are labelled with.
// - A letter with Ctrl is the terminal's control byte: the lower-case letter with Ctrl (and
//   Alt when held; Shift is lost, as in a terminal), except that Ctrl+H, Ctrl+I, Ctrl+J and
//   Ctrl+M are Backspace, Tab, Enter and Enter. A letter with Alt alone is the letter typed
//   with Alt (a capital with Shift). A layout whose letters are not Latin takes the Latin
//   letter of the key's place, as the commands are named.
// - Ctrl+Space is Space with Ctrl; any other printable key with Ctrl or Alt is that key's
//   character with every modifier, as a terminal reports such a key by its code.
InputEvent KeyPressEvent(const SDL_Keysym& key);

} // namespace platform
