#pragma once
// Running the program on the terminal of standard input and output, from the checks that come
// before the terminal is touched to the way the process ends.

#include "platform/device/program_run.h"

namespace platform {

// Refuses a terminal type that cannot show the program, and a user without a private folder
// for the single-copy lock (status 2, with the reason on standard error), before anything is
// written to the terminal. A copy that hands over to one that already runs ends with 1 and
// says so, the terminal untouched. Otherwise returns the program's status, after the terminal
// is restored and the lines the program reported for the end are written to standard error;
// a run that a hang-up, terminate or interrupt signal ended, whose work was kept, ends by that
// signal instead.
int RunOnTerminal(ProgramRun run);

} // namespace platform
