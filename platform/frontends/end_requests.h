#pragma once
// A hang-up, terminate or interrupt signal as a request to end: it does not end the process
// here, it is noted and wakes the front end (a byte on its wake descriptor), whose loop ends
// the program as Exit does after the program has kept its work. Shared by the front ends.

namespace platform {

class EndRequests {
public:
    // Catches the three signals from now on, forgetting an earlier request; a signal the
    // caller ignores (a hang-up under nohup) stays ignored. Each request writes the byte 'e'
    // to wakeFd (-1: none).
    static void Arm(int wakeFd);
    // Gives the signals back to the handlers they had before Arm.
    static void Disarm();
    // The first request caught while armed; 0 when none came. Kept after Disarm.
    static int Signal();
    // Ends the process by that signal, as its default action does, so that the parent sees
    // how the process ended. Nothing happens for 0.
    static void EndBySignal(int sig);
};

} // namespace platform
