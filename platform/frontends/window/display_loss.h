#pragma once
// A window whose display goes away (the X server ends with the desktop session) ends the
// program as a closing terminal does, instead of the process being ended by the display
// library on the spot with the learner's work unsaved.

struct SDL_Window;

namespace platform {

// From now on a broken connection of the window's display, or an X error that would end the
// process, only marks it lost. Nothing happens for a display other than X11.
void WatchForDisplayLoss(SDL_Window* window);
// Whether the display was lost; nothing may touch it then.
bool DisplayLost();

} // namespace platform
