/*
 * Present brings the window's surface up to date: it copies pixels from the pixel surface, inverts
 * the caret's bar, draws the composition on top and uploads the rectangles it touched. Three
 * coordinate systems meet here: device pixels, surface pixels, which are device pixels scaled, and
 * target pixels, which are surface pixels shifted by fit.left and fit.top. The caret and
 * composition rectangles are remembered in target pixels, so that the next call can copy the
 * surface back over them before drawing them at their new places.
 */
#include "platform/frontends/window/window_presenter.h"

#include "platform/frontends/input_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Rectangles that do not meet come out with edges reversed, not as zeros: {0, 0, 10, 10} and {20,
// 0, 30, 10} give left 20 and right 10.
Rect Intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

Rect Moved(const Rect& r, int dx, int dy) {
    return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

SDL_Rect ToSdl(const Rect& r) {
    return SDL_Rect{r.left, r.top, r.Width(), r.Height()};
}

// Writes 0x00RRGGBB pixels into a row of the target, in the target's own format.
void WriteRow(SDL_Surface* target, int x, int y, const uint32_t* pixels, int count) {
    auto* row = static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(y) * target->pitch;
    const SDL_PixelFormat* format = target->format;
    // Both formats hold a pixel in one 32-bit word with red, green and blue where the source has
    // them. The first ignores the top byte, so the row is copied whole; the second needs it set to
    // be opaque.
    if (format->format == SDL_PIXELFORMAT_RGB888 || format->format == SDL_PIXELFORMAT_ARGB8888) {
        auto* out = reinterpret_cast<uint32_t*>(row) + x;
        if (format->format == SDL_PIXELFORMAT_RGB888)
            std::memcpy(out, pixels, static_cast<size_t>(count) * 4);
        else
            for (int i = 0; i < count; ++i)
                out[i] = pixels[i] | 0xFF000000u;
        return;
    }
    const int bytes = format->BytesPerPixel;
    for (int i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        const uint32_t mapped = SDL_MapRGB(format, static_cast<uint8_t>(p >> 16),
                                           static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
        uint8_t* at = row + static_cast<size_t>(x + i) * bytes;
        if (bytes == 4)
            std::memcpy(at, &mapped, 4);
        else if (bytes == 2) {
            // The mapped colour sits in the low bits, so it is narrowed first; copying two bytes
            // straight from the 32-bit value would depend on the machine's byte order.
            const auto value = static_cast<uint16_t>(mapped);
            std::memcpy(at, &value, 2);
        } else if (bytes == 1) {
            *at = static_cast<uint8_t>(mapped);
        } else {
            // Three-byte pixels are written as one-pixel fills, which leaves their byte order to
            // SDL.
            SDL_Rect one{x + i, y, 1, 1};
            SDL_FillRect(target, &one, mapped);
        }
    }
}

Rect TargetBounds(const SDL_Surface* target) {
    return Rect{0, 0, target->w, target->h};
}

// Copies a rectangle of the surface (surface pixels) to its place in the target.
void CopyToTarget(SDL_Surface* target, const PixelSurface& surface, const ScreenFit& fit,
                  const Rect& surfaceRect, std::vector<uint32_t>& scratch) {
    // Clipped to the surface and then to the target's bounds expressed in surface pixels, so that
    // both the row read and the row written stay in range. With a target 800 wide and fit.left 40,
    // the second step allows surface columns -40 to 760.
    Rect r = Intersect(surfaceRect, Rect{0, 0, surface.Width(), surface.Height()});
    r = Intersect(r, Moved(TargetBounds(target), -fit.left, -fit.top));
    if (r.Empty())
        return;
    for (int y = r.top; y < r.bottom; ++y) {
        const uint32_t* from = surface.Row(y) + r.left;
        scratch.assign(from, from + r.Width());
        WriteRow(target, fit.left + r.left, fit.top + y, scratch.data(), r.Width());
    }
}

// Fills the target outside the screen with the border colour.
void FillBorder(SDL_Surface* target, const ScreenFit& fit) {
    const uint32_t colour =
        SDL_MapRGB(target->format, BorderColour.r, BorderColour.g, BorderColour.b);
    const Rect screen{fit.left, fit.top, fit.left + fit.width, fit.top + fit.height};
    // The top and bottom strips take the full width and the side strips only the height between
    // them, so no pixel is filled twice and the screen is left alone. A target of 100 by 80 with
    // an 80 by 70 screen at 10, 5 gets {0, 0, 100, 5}, {0, 75, 100, 80}, {0, 5, 10, 75} and {90,
    // 5, 100, 75}.
    const Rect parts[] = {
        {0, 0, target->w, screen.top},
        {0, screen.bottom, target->w, target->h},
        {0, screen.top, screen.left, screen.bottom},
        {screen.right, screen.top, target->w, screen.bottom},
    };
    for (const Rect& part : parts) {
        const Rect r = Intersect(part, TargetBounds(target));
        if (r.Empty())
            continue;
        const SDL_Rect sdl = ToSdl(r);
        SDL_FillRect(target, &sdl, colour);
    }
}

// Inverts the pixels of a target rectangle, so that the caret shows on any background.
void Invert(SDL_Surface* target, const Rect& r) {
    // Inverting the same pixels twice would make the caret vanish, so Present first copies the
    // surface back over the old bar.
    const SDL_PixelFormat* format = target->format;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            uint8_t* at = static_cast<uint8_t*>(target->pixels) +
                          static_cast<size_t>(y) * target->pitch +
                          static_cast<size_t>(x) * format->BytesPerPixel;
            uint32_t value = 0;
            std::memcpy(&value, at, format->BytesPerPixel);
            uint8_t red = 0, green = 0, blue = 0;
            SDL_GetRGB(value, format, &red, &green, &blue);
            value = SDL_MapRGB(format, 255 - red, 255 - green, 255 - blue);
            std::memcpy(at, &value, format->BytesPerPixel);
        }
    }
}

} // namespace

Rect CaretRect(const PixelSurface& surface, const ScreenFit& fit) {
    const PixelSurface::Caret& caret = surface.GetCaret();
    if (!caret.visible || caret.height <= 0)
        return Rect{};
    // The bar is built in device pixels and scaled as a whole, so it thickens with the screen. At
    // scale 2, a caret at 10, 20 with height 8 covers {20, 40, 22, 56} on the surface, before the
    // shift by fit.
    const Rect device{caret.x, caret.y, caret.x + 1, caret.y + caret.height};
    Rect r = Intersect(surface.ToSurface(device), Rect{0, 0, surface.Width(), surface.Height()});
    if (r.Empty())
        return Rect{};
    return Moved(r, fit.left, fit.top);
}

bool WindowPresenter::Present(SDL_Window* window, const PixelSurface& surface, const ScreenFit& fit,
                              const std::string& composition, TextEngine* text) {
    // Fetched anew on each call, because SDL discards the window's surface when the window changes
    // size. When there is none, whole_ is left as it was, so a pending full redraw still happens
    // later.
    SDL_Surface* target = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!target)
        return false;
    const bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
    std::vector<Rect> changed;
    std::vector<uint32_t> scratch;
    const Rect screenInSurface{0, 0, surface.Width(), surface.Height()};
    // A full redraw copies the entire screen, which also wipes the old caret and composition, so
    // only the other branch has to restore them.
    if (whole_) {
        FillBorder(target, fit);
        CopyToTarget(target, surface, fit, screenInSurface, scratch);
        changed.push_back(TargetBounds(target));
        whole_ = false;
    } else {
        if (!surface.Damage().Empty()) {
            CopyToTarget(target, surface, fit, surface.Damage(), scratch);
            changed.push_back(Moved(surface.Damage(), fit.left, fit.top));
        }
        // What the caret and the composition covered shows the surface again.
        for (const Rect& shown : {caretShown_, compositionShown_}) {
            if (shown.Empty())
                continue;
            // The remembered rectangle is moved back with the present fit, which is right only
            // while the fit is the one it was drawn with; a changed fit needs ShowAllNext first.
            CopyToTarget(target, surface, fit, Moved(shown, -fit.left, -fit.top), scratch);
            changed.push_back(shown);
        }
    }
    // The caret goes before the composition, which starts at the same place and may cover it.
    caretShown_ = Intersect(CaretRect(surface, fit), TargetBounds(target));
    if (!caretShown_.Empty()) {
        Invert(target, caretShown_);
        changed.push_back(caretShown_);
    }
    // Reset first, so that a composition that has ended is not restored again on later calls.
    compositionShown_ = Rect{};
    if (!composition.empty() && text)
        compositionShown_ = DrawComposition(target, surface, fit, composition, *text);
    if (!compositionShown_.Empty())
        changed.push_back(compositionShown_);
    if (locked)
        SDL_UnlockSurface(target);

    // The damage may reach past a target smaller than the screen, so each rectangle is clipped
    // before SDL gets it. With nothing changed there is no upload, and the result is still true.
    std::vector<SDL_Rect> rects;
    for (const Rect& r : changed) {
        const Rect clipped = Intersect(r, TargetBounds(target));
        if (!clipped.Empty())
            rects.push_back(ToSdl(clipped));
    }
    if (!rects.empty())
        SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
    return true;
}

Rect WindowPresenter::DrawComposition(SDL_Surface* target, const PixelSurface& surface,
                                      const ScreenFit& fit, const std::string& composition,
                                      TextEngine& text) {
    std::u32string characters;
    for (std::string_view rest = composition; !rest.empty();) {
        char32_t ch = 0;
        const size_t used = DecodeUtf8(rest, ch);
        if (used == 0)
            break;
        characters.push_back(ch);
        rest.remove_prefix(used);
    }
    // At the caret when there is one, else at the screen's top left corner.
    const PixelSurface::Caret& caret = surface.GetCaret();
    const int deviceX = caret.visible ? caret.x : 0;
    const int deviceY = caret.visible ? caret.y : 0;
    const FontSpec font;
    const FontMetrics metrics = text.Metrics(font);
    // The 2 leaves a margin of one device pixel on each side, which is why drawing starts at 1 and
    // the baseline lies at 1 plus the ascent. Text measuring 30.4 gives a width of 31 + 2 = 33.
    const int deviceWidth = static_cast<int>(std::ceil(text.Measure(characters, font))) + 2;
    const int deviceHeight = static_cast<int>(std::ceil(metrics.lineHeight)) + 2;

    // Drawn on a surface of its own, so that the window system's pixels stay untouched.
    PixelSurface overlay;
    overlay.Resize(surface.ToSurface(deviceWidth), surface.ToSurface(deviceHeight),
                   surface.Scale());
    const Rect all{0, 0, overlay.Width(), overlay.Height()};
    text.Draw(overlay, 1, 1 + metrics.ascent, characters, font, Rgb{0, 0, 0},
              PixelClip{all, nullptr, 0, 0, overlay.Scale()});
    // The underline that marks text not yet committed.
    const int underlineTop = overlay.ToSurface(deviceHeight - 1);
    for (int y = underlineTop; y < overlay.Height(); ++y)
        std::fill(overlay.Row(y) + overlay.ToSurface(1),
                  overlay.Row(y) +
                      std::max(overlay.ToSurface(1), overlay.ToSurface(deviceWidth - 1)),
                  0u);

    const int left = fit.left + surface.ToSurface(deviceX);
    const int top = fit.top + surface.ToSurface(deviceY);
    // The overlay is kept inside the screen as well as the target, because CopyToTarget could not
    // repaint border pixels it had covered.
    const Rect screen{fit.left, fit.top, fit.left + fit.width, fit.top + fit.height};
    const Rect placed = Intersect(Intersect(Moved(all, left, top), screen), TargetBounds(target));
    for (int y = placed.top; y < placed.bottom; ++y)
        WriteRow(target, placed.left, y, overlay.Row(y - top) + (placed.left - left),
                 placed.Width());
    return placed.Empty() ? Rect{} : placed;
}

} // namespace platform
