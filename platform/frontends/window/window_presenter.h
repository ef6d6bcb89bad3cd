#pragma once
// Shows the pixel surface in the window without a GPU: copies what changed onto the window's
// own surface at the screen's place, fills the border around it, draws the caret and the input
// method's composition over the copy (never into the pixel surface, which stays the window
// system's), and uploads only the changed rectangles.

#include "platform/frontends/window/screen_fit.h"
#include "platform/render/pixel_surface.h"
#include "platform/render/text_engine.h"

#include <SDL_video.h>

#include <string>

namespace platform {

// The plain colour around the screen.
constexpr Rgb BorderColour{64, 64, 64};

class WindowPresenter {
public:
    // After a resize or an exposure: the next Present shows everything anew.
    void ShowAllNext() { whole_ = true; }
    // Shows the surface's damage, or everything after ShowAllNext; false when the window has
    // no surface to draw on. Leaves the surface's damage as it was.
    bool Present(SDL_Window* window, const PixelSurface& surface, const ScreenFit& fit,
                 const std::string& composition, TextEngine* text);

    // Where the caret was last drawn, in drawable pixels (empty when hidden).
    const Rect& CaretShown() const { return caretShown_; }

private:
    Rect DrawComposition(SDL_Surface* target, const PixelSurface& surface, const ScreenFit& fit,
                         const std::string& composition, TextEngine& text);

    bool whole_ = true;
    Rect caretShown_;
    Rect compositionShown_;
};

// The caret's bar in drawable pixels: one device pixel wide, scaled; empty when hidden.
Rect CaretRect(const PixelSurface& surface, const ScreenFit& fit);

} // namespace platform
