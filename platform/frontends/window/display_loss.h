#pragma once
// A window whose display goes away (the X server ends with the desktop session) ends the
// program as a closing terminal does, instead of the process being ended by the display
// library on the spot with the learner's work unsaved.

struct SDL_Window;

namespace platform {

// From now on a broken connection of the window's display, or an X error that would end the
// process, only marks it lost and writes a byte to wakeFd (when not -1), so that a wait for
// window events without a timeout ends. Nothing happens for a display other than X11.
void WatchForDisplayLoss(SDL_Window* window, int wakeFd = -1);
// The wake descriptor is closing: a later loss only marks the display lost.
void StopWakingOnDisplayLoss();
// Whether the display was lost; nothing may touch it then.
bool DisplayLost();

} // namespace platform
