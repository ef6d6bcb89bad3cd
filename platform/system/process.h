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

// Opens target (a file or a file: address) in the desktop's viewer. A desktop viewer exists
// only when a window system display is named (DISPLAY or WAYLAND_DISPLAY set and not empty)
// and the desktop's opener, xdg-open, is an executable file in an absolute folder of PATH: in
// a bare terminal a viewer would take over the screen or fail unseen, so nothing starts and
// false comes back. False too when the opener fails (ends with a non-zero status) within a
// moment of its start.
bool StartDesktopViewer(const char16_t* target);

} // namespace platform
