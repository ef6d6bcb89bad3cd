/*
 * Tracks what each window still has to draw and builds the clipped contexts it draws with.
 * InvalidateArea grows one rectangle per window; the loop, PaintNow or UpdateScreen then
 * dispatches Msg::Paint, and StartPainting takes the rectangle, clears it and hands out a context
 * that FinishPainting frees. Clipping uses a mask with one byte per screen unit, so overlapping
 * windows can be drawn in whatever order they are painted. Window rectangles are in pixels and
 * masks in screen units, with the layout converting between them.
 */
#include "platform/core/paint.h"

#include "platform/core/input_routing.h"
#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/window_internal.h"
#include "platform/core/windows.h"
#include "platform/gdi/device_context.h"
#include "platform/render/geometry.h"

#include <algorithm>

namespace platform {

using namespace internal;

namespace internal {
namespace {

// Writes value into the mask for the part of r that is on the screen. Rows follow one another, so
// with a width of 80 the unit at x 5, y 2 has index 165.
void Mark(std::vector<uint8_t>& mask, int width, int height, const Rect& r, uint8_t value) {
    const int top = std::max(0, r.top), bottom = std::min(height, r.bottom);
    const int left = std::max(0, r.left), right = std::min(width, r.right);
    // Without this check a rectangle beyond a side edge would give std::fill an end before its
    // start.
    if (left >= right)
        return; // wholly off the screen
    for (int y = top; y < bottom; ++y)
        std::fill(mask.begin() + y * width + left, mask.begin() + y * width + right, value);
}

// Rectangles that do not meet give a left past the right or a top past the bottom, so test the
// result with Empty() before using it.
Rect Intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

} // namespace

// Returns 1 for the units the window itself may draw. It starts with the window's area cut to its
// ancestors, then clears what windows in front and its own children cover. A stale or hidden
// window gets a mask of zeros, so drawing has no effect rather than failing.
std::vector<uint8_t> VisibleCells(WindowSystem& system, WindowHandle window) {
    const int width = system.Layout().Width(), height = system.Layout().Height();
    std::vector<uint8_t> mask(static_cast<size_t>(width) * height, 0);
    const WindowRecord* record = system.Find(window);
    if (!record || !VisibleChain(system, *record))
        return mask;
    Rect area =
        window == system.Desktop() ? Rect{0, 0, width, height} : ScreenCells(system, *record);
    for (const WindowRecord* a = system.Find(record->parent); a && a->handle != system.Desktop();
         a = system.Find(a->parent))
        area = Intersect(area, ScreenCells(system, *a));
    if (area.Empty())
        return mask;
    Mark(mask, width, height, area, 1);
    // Windows above this one or above one of its ancestors cover it.
    for (const WindowRecord* n = record; n && n->handle != system.Desktop();
         n = system.Find(n->parent)) {
        const WindowRecord* parent = system.Find(n->parent);
        if (!parent)
            break;
        // Siblings are listed front to back, so those before n lie over it and the walk stops at
        // n. Climbing through the parents also catches a window that covers an ancestor.
        for (WindowHandle sibling : parent->children) {
            if (sibling == n->handle)
                break;
            const WindowRecord* s = system.Find(sibling);
            if (s && (s->style & Style::Visible))
                Mark(mask, width, height, ScreenCells(system, *s), 0);
        }
    }
    // Children draw their own units, so a parent that repaints its background does not wipe them.
    for (WindowHandle child : record->children) {
        const WindowRecord* c = system.Find(child);
        if (c && (c->style & Style::Visible))
            Mark(mask, width, height, ScreenCells(system, *c), 0);
    }
    return mask;
}

void InvalidateScreenCells(WindowSystem& system, const Rect& cells) {
    std::vector<WindowHandle> stack{system.Desktop()};
    while (!stack.empty()) {
        const WindowHandle window = stack.back();
        stack.pop_back();
        WindowRecord* record = system.Find(window);
        if (!record || !(record->style & Style::Visible))
            continue;
        const Rect mine = window == system.Desktop()
                              ? Rect{0, 0, system.Layout().Width(), system.Layout().Height()}
                              : ScreenCells(system, *record);
        // A window that misses the area is skipped with its whole subtree, which is sound because
        // children are cut to their ancestors. One that touches it is invalidated entirely, not
        // just where they overlap.
        if (Intersect(mine, cells).Empty())
            continue;
        InvalidateArea(window, nullptr, true);
        for (WindowHandle child : record->children)
            stack.push_back(child);
    }
}

// Hidden children are left out, but the window passed in is marked whether it is visible or not.
void InvalidateTree(WindowSystem& system, WindowHandle window) {
    WindowRecord* record = system.Find(window);
    if (!record)
        return;
    InvalidateArea(window, nullptr, true);
    for (WindowHandle child : record->children)
        if (const WindowRecord* c = system.Find(child); c && (c->style & Style::Visible))
            InvalidateTree(system, child);
}

} // namespace internal

bool InvalidateArea(WindowHandle window, const Rect* rect, bool erase) {
    WindowSystem* system = System();
    if (!system)
        return false;
    if (!window) {
        InvalidateScreenCells(*system,
                              Rect{0, 0, system->Layout().Width(), system->Layout().Height()});
        return true;
    }
    WindowRecord* record = system->Find(window);
    if (!record)
        return false;
    const Rect client{0, 0, record->rect.Width(), record->rect.Height()};
    Rect r = rect ? Rect{std::max(rect->left, 0), std::max(rect->top, 0),
                         std::min(rect->right, client.right), std::min(rect->bottom, client.bottom)}
                  : client;
    // An area wholly outside the client changes nothing and still counts as success. A window with
    // an empty client goes on and is marked, so it gets its paint message too.
    if (r.Empty() && !client.Empty())
        return true;
    // One rectangle is kept, the bounds of old and new: (0, 0, 10, 10) and (50, 20, 60, 30) become
    // (0, 0, 60, 30), including the untouched space between them.
    if (record->invalid)
        r = Rect{std::min(r.left, record->invalidRect.left),
                 std::min(r.top, record->invalidRect.top),
                 std::max(r.right, record->invalidRect.right),
                 std::max(r.bottom, record->invalidRect.bottom)};
    record->invalidRect = r;
    record->invalid = true;
    // A request to erase lasts until the window is validated; a later call without erase does not
    // cancel it.
    record->erase = record->erase || erase;
    return true;
}

bool ValidateArea(WindowHandle window, const Rect*) {
    WindowRecord* record = Record(window);
    if (!record)
        return false;
    record->invalid = false;
    record->erase = false;
    record->invalidRect = Rect{};
    return true;
}

bool PendingPaintArea(WindowHandle window, Rect* rect, bool) {
    const WindowRecord* record = Record(window);
    if (!record)
        return false;
    if (rect)
        *rect = record->invalid ? record->invalidRect : Rect{};
    return record->invalid;
}

// Skips the queues and runs the procedure before returning. True means that the window exists, not
// that it had something to paint.
bool PaintNow(WindowHandle window) {
    const WindowRecord* record = Record(window);
    if (!record)
        return false;
    if (record->invalid) {
        Message m;
        m.window = window;
        m.message = Msg::Paint;
        DispatchToWindow(&m);
    }
    return true;
}

namespace {

PaintContext MakeContext(WindowSystem& system, WindowHandle window, const Rect* clientLimit) {
    const WindowRecord* record = system.Find(window);
    if (!record)
        return nullptr;
    std::vector<uint8_t> clip = VisibleCells(system, window);
    const Rect screen = ScreenRect(system, *record);
    if (clientLimit) {
        // The limit comes in client pixels, so the window's corner is added before the conversion
        // to screen units: 0 to 40 in a window at x 100 is 100 to 140.
        const Rect limit = system.Layout().FromPixels(
            Rect{clientLimit->left + screen.left, clientLimit->top + screen.top,
                 clientLimit->right + screen.left, clientLimit->bottom + screen.top});
        // Only the units inside the limit stay allowed: whole rows above and below it go, and
        // the ends of the rows in between.
        const int width = system.Layout().Width(), height = system.Layout().Height();
        // Clamping bottom to at least top, and right to at least left, keeps the fills below in
        // bounds and in order. A limit of -3 to 90 on a width of 80 becomes 0 to 80.
        const int top = std::clamp(limit.top, 0, height),
                  bottom = std::clamp(limit.bottom, top, height);
        const int left = std::clamp(limit.left, 0, width),
                  right = std::clamp(limit.right, left, width);
        const auto row = [&](int y) { return clip.begin() + static_cast<ptrdiff_t>(y) * width; };
        // The limit can only take units away, never allow covered ones. With top 3 and bottom 10
        // on 25 rows, rows 0 to 2 and 10 to 24 are cleared whole.
        std::fill(clip.begin(), row(top), 0);
        for (int y = top; y < bottom; ++y) {
            std::fill(row(y), row(y) + left, 0);
            std::fill(row(y) + right, row(y) + width, 0);
        }
        std::fill(row(bottom), clip.end(), 0);
    }
    const Rect cells = window == system.Desktop()
                           ? Rect{0, 0, system.Layout().Width(), system.Layout().Height()}
                           : system.Layout().FromPixels(screen);
    // The context is registered with system.gdi and has to be given back through FinishPainting or
    // ReleasePaintContext.
    return system.gdi.NewDeviceContext(std::make_unique<DeviceContext>(
        system.Target(), window, Point{screen.left, screen.top}, cells, std::move(clip)));
}

} // namespace

PaintContext StartPainting(WindowHandle window, PaintRecord* paint) {
    WindowSystem* system = System();
    WindowRecord* record = system ? system->Find(window) : nullptr;
    if (!record || !paint)
        return nullptr;
    // The area and the erase flag are copied before the record is reset, since the context is
    // limited to that area and the flag decides on the erase message. The record is not used once
    // a procedure has been called.
    const Rect area = record->invalid ? record->invalidRect : Rect{};
    const bool erase = record->erase;
    record->invalid = false;
    record->erase = false;
    record->invalidRect = Rect{};
    *paint = PaintRecord{};
    paint->paint = area;
    PaintContext dc = MakeContext(*system, window, &area);
    paint->dc = dc;
    // paint->erase ends up true when the procedure answered 0, meaning the background is still to
    // be drawn by the painting code.
    if (erase && dc)
        paint->erase =
            SendMessage(window, Msg::EraseBackground, reinterpret_cast<WParam>(dc), 0) == 0;
    return dc;
}

bool FinishPainting(WindowHandle, const PaintRecord* paint) {
    WindowSystem* system = System();
    if (!system || !paint)
        return false;
    system->gdi.FreeDeviceContext(paint->dc);
    return true;
}

// For drawing outside a paint message: the whole visible part of the window is open, and its
// invalid state stays as it was.
PaintContext AcquirePaintContext(WindowHandle window) {
    WindowSystem* system = System();
    return system ? MakeContext(*system, window, nullptr) : nullptr;
}

int ReleasePaintContext(WindowHandle, PaintContext dc) {
    WindowSystem* system = System();
    // A context that is unknown or already released gives 0 and is not freed again.
    if (!system || !system->gdi.FindDeviceContext(dc))
        return 0;
    system->gdi.FreeDeviceContext(dc);
    return 1;
}

void WindowSystem::UpdateScreen() {
    // Painting may invalidate other windows; a window that keeps invalidating others cannot
    // keep this going for ever.
    for (int paints = 0; paints < 4096; ++paints) {
        const WindowHandle window = FirstInvalidWindow(*this);
        if (!window)
            break;
        Message m;
        m.window = window;
        m.message = Msg::Paint;
        DispatchToWindow(&m);
    }
}

void WindowSystem::FlushScreen() {
    // Painting comes first, so that the cursor is placed and the frame handed over on finished
    // contents. Without a front end the windows are still painted and validated.
    UpdateScreen();
    PlaceCursor(*this);
    if (!frontend_)
        return;
    ++flushes;
    if (PixelSurface* surface = frontend_->Surface(); surface && Layout().Pixels())
        frontend_->FlushPixels(*surface);
    else
        frontend_->Flush(grid_);
}

} // namespace platform
