/*
 * Lets code that knows only some window set the texts of the terminal's own rows. The window
 * setters look up its top-level window, under which the Shell keeps the text, and do nothing when
 * there is no shell or no such window. The readers give an empty string when there is no shell.
 * The brief message belongs to no window: there is one for the whole shell.
 */
#include "platform/deviceshell/status_line.h"

#include "platform/core/focus.h"
#include "platform/core/paint.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/deviceshell/shell.h"

namespace platform {

void SetWindowNote(WindowHandle window, std::u16string_view note) {
    Shell* shell = Shell::Current();
    const WindowHandle top = GetTopLevelWindow(window);
    if (!shell || !top)
        return;
    shell->SetNote(top, note);
}

std::u16string WindowNote(WindowHandle window) {
    const Shell* shell = Shell::Current();
    return shell ? shell->Note(GetTopLevelWindow(window)) : std::u16string();
}

void ShowBriefMessage(std::u16string_view text) {
    if (Shell* shell = Shell::Current())
        shell->SetBriefMessage(text);
}

std::u16string BriefMessage() {
    const Shell* shell = Shell::Current();
    // The result is a copy, so a later message does not change the text the caller holds.
    return shell ? shell->GetBriefMessage() : std::u16string();
}

void SetDoneWord(WindowHandle window, std::u16string_view word) {
    Shell* shell = Shell::Current();
    const WindowHandle top = GetTopLevelWindow(window);
    if (shell && top)
        shell->SetDoneWord(top, word);
}

void SetHelpTopic(WindowHandle window, std::u16string_view topic) {
    Shell* shell = Shell::Current();
    const WindowHandle top = GetTopLevelWindow(window);
    if (shell && top)
        shell->SetHelpTopic(top, topic);
}

std::u16string HelpTopic() {
    const Shell* shell = Shell::Current();
    // The topic is that of whichever window is active at this call, not of one the caller names.
    return shell ? shell->HelpTopic(ActiveWindow()) : std::u16string();
}

void SetLegendKeys(WindowHandle window, std::u16string_view keys) {
    Shell* shell = Shell::Current();
    const WindowHandle top = GetTopLevelWindow(window);
    if (shell && top)
        shell->SetLegendKeys(top, keys);
}

void SetEscWord(WindowHandle window, std::u16string_view word) {
    Shell* shell = Shell::Current();
    const WindowHandle top = GetTopLevelWindow(window);
    if (shell && top)
        shell->SetEscWord(top, word);
}

} // namespace platform
