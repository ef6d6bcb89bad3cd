#pragma once
// Running the program in a desktop window, and the rule that chooses it over the terminal.

#include "platform/device/program_run.h"

namespace platform {

// Whether a run without --window opens the window: when standard input or output is no
// terminal and a desktop is there (DISPLAY or WAYLAND_DISPLAY set).
bool StartsInWindow(bool inputIsTerminal, bool outputIsTerminal, const char* display,
                    const char* waylandDisplay);

// As RunOnTerminal, in a window: a desktop that cannot take a window ends the run with 2 and
// the reason on standard error, before the program starts.
int RunInWindow(ProgramRun run);

} // namespace platform
