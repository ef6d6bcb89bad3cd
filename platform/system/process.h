#pragma once
// Starting other programs: never through a shell, never waited for, and never with our
// terminal: they run in a session of their own with standard input and output on /dev/null.

namespace platform {

// Starts program (looked up on PATH when it holds no '/') with commandLine as its one
// argument (none when commandLine is null or empty). The program inherits the environment and
// the working folder. True when it started; its outcome is not waited for.
bool StartProcess(const char16_t* program, const char16_t* commandLine);

// Collects the started programs that have ended, so none is left as a zombie. StartProcess does
// it too; a loop may call it when idle. Returns the number collected.
int ReapStartedProcesses();

// The help viewer role: opens commandLine (the help file) with the desktop's opener when a
// window system display is present. In a bare terminal there is no viewer that would leave
// the screen alone, so nothing happens and false comes back.
bool StartHelpViewer(const char16_t* commandLine);

} // namespace platform
