#pragma once
// What running the program is on any front end, from the check of the runtime folder to the
// way the process ends; the terminal run and the window run differ only in their front end.

#include "platform/device/program_run.h"
#include "platform/frontends/frontend.h"

#include <functional>
#include <string>

namespace platform {

// A front end that is taken over when the window system first shows or reads something.
struct RunFrontend {
    Frontend* frontend = nullptr;
    // Told the descriptor to wait on as well (-1: none).
    std::function<void(int fd)> watch;
    // A later copy's request brought a window forward.
    std::function<void()> broughtForward;
    // Whether it was taken over, and why it could not be (empty while that has not failed).
    std::function<bool()> opened;
    std::function<std::string()> error;
    // Gives the terminal or the desktop back, before anything is said on standard error.
    std::function<void()> close;
};

// Refuses a user without a private folder for the single-copy lock (status 2, with the reason
// on standard error). A copy that hands over to one that already runs ends with 1 and says so,
// the front end untouched; a front end that could not be taken over ends with 2 and its
// reason. Otherwise returns the program's status, after the front end is given back and the
// lines the program reported for the end are written to standard error; a run that a hang-up,
// terminate or interrupt signal ended, whose work was kept, ends by that signal instead.
int RunOnFrontend(const RunFrontend& front, ProgramRun run);

} // namespace platform
