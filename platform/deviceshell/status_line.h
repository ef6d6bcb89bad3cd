#pragma once
// What the terminal's own rows tell beyond the windows: a note on the navigation bar for a
// top-level window (where the learner is, which dialog is open), a brief message on the bottom
// row in place of the key legend until the next key or tap, and what the done button does
// for a window, as the legend names it ("ok" unless told otherwise).

#include "platform/base/handle.h"

#include <string>

namespace platform {

// The note shown on the navigation bar while topLevel (or a window in it) is active; empty
// removes it.
void SetWindowNote(WindowHandle window, std::u16string_view note);
std::u16string WindowNote(WindowHandle window);

// Shows text on the bottom row until the next key, tap or paste.
void ShowBriefMessage(std::u16string_view text);
std::u16string BriefMessage();

// The word the legend gives the done key (F2) for window's top-level window.
void SetDoneWord(WindowHandle window, std::u16string_view word);
// The word the legend gives Esc in window's modal dialog ("close" where nothing is undone).
void SetEscWord(WindowHandle window, std::u16string_view word);

// The section of the help that F1 opens while window's top-level window is active (the
// anchor of the help page); HelpTopic gives the active window's, empty when it has none.
void SetHelpTopic(WindowHandle window, std::u16string_view topic);
std::u16string HelpTopic();

// Keys of window's top-level window's own that the legend names ("PgUp PgDn:scroll").
void SetLegendKeys(WindowHandle window, std::u16string_view keys);

} // namespace platform
