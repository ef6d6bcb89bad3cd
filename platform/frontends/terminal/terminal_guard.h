#pragma once
// Puts the terminal back as it was on every way out that can be caught: termination signals,
// crashes, exit() and std::terminate. The restoring path is async-signal-safe: it only writes
// prepared bytes and the saved line settings.

#include <string_view>

namespace platform {

class TerminalGuard {
public:
    // Saves the line settings of inFd and arms the handlers. restoreBytes undo the screen
    // modes (mouse, paste, alternate screen, hidden cursor); resizeFd receives a byte on every
    // change of the window size. False when the settings cannot be read (not a terminal).
    static bool Arm(int inFd, int outFd, std::string_view restoreBytes, int resizeFd);
    // Replaces the restore bytes once the terminal description is known.
    static void SetRestoreBytes(std::string_view restoreBytes);
    // Takes the handlers back, without touching the terminal (the caller restores it).
    static void Disarm();
    // Restores the terminal now, once; safe inside a signal handler.
    static void RestoreNow();
};

} // namespace platform
