#pragma once
// Puts the terminal back as it was on every way out that can be caught: termination signals,
// crashes, exit() and std::terminate. The restoring path is async-signal-safe: it only writes
// prepared bytes and the saved line settings. A hang-up, terminate or interrupt signal does
// not end the process here: it is noted and wakes the front end, whose loop ends the program
// after the program has kept its work.

#include <string_view>

namespace platform {

class TerminalGuard {
public:
    // Saves the line settings of inFd and arms the handlers. restoreBytes undo the screen
    // modes (mouse, paste, alternate screen, hidden cursor); resizeFd receives a byte on every
    // change of the window size and on an end request. False when the settings cannot be read (not
    // a terminal).
    static bool Arm(int inFd, int outFd, std::string_view restoreBytes, int resizeFd);
    // Replaces the restore bytes once the terminal description is known.
    static void SetRestoreBytes(std::string_view restoreBytes);
    // Takes the handlers back, without touching the terminal (the caller restores it).
    static void Disarm();
    // Restores the terminal now, once; safe inside a signal handler.
    static void RestoreNow();
    // The first hang-up, terminate or interrupt signal caught while armed; 0 when none came.
    static int EndSignal();
    // Ends the process by that signal, as its default action does, so that the parent sees
    // how the process ended. Nothing happens for 0.
    static void EndBySignal(int sig);
};

} // namespace platform
