#pragma once
// What the process entry needs from the program: its entry routine and its module. The program
// defines both; the platform only declares them here, so that it includes no program header.

#include "platform/system/module.h"

// The program's entry routine: called once the window system runs, with the program's module,
// no previous instance, the command line (the absolute path of a course to open, or empty) and
// the show command. Its result is the
// process's exit status.
int WinMain(platform::Instance instance, platform::Instance previous, const char16_t* commandLine,
            int showCommand);

// The program's own module (resources/program_module.h).
platform::Instance ProgramInstance();
