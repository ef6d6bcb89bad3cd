#include "platform/core/screen_rows.h"

#include "platform/core/paint.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/render/geometry.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// The rows a taller screen gives the index-th of the growing children, whose rows at 24 are
// weights: the extra rows go in proportion to them, rounded where their running sums fall, so
// that each split is reproducible from the weights alone.
int ShareOf(const std::vector<int>& weights, size_t index, int extra) {
    int total = 0;
    int before = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (i < index)
            before += weights[i];
        total += weights[i];
    }
    if (total <= 0)
        return 0;
    const int upTo = before + weights[index];
    return extra * upTo / total - extra * before / total;
}

struct ChildPlace {
    WindowHandle window = nullptr;
    Rect cells;
    int x = 0;
    int width = 0;
    bool grows = false;
};

} // namespace

void StretchChildRows(WindowHandle window, int fromRows, int toRows) {
    WindowSystem* system = WindowSystem::Current();
    const WindowRecord* parent = system ? system->Find(window) : nullptr;
    if (!parent || fromRows == toRows || system->Layout().Pixels())
        return;
    Rect parentScreen;
    WindowRect(window, &parentScreen);
    // The children are read as the screen of fromRows showed them: past row 22 a shorter
    // screen's rows lie elsewhere.
    SetCurrentScreenRows(fromRows);
    std::vector<ChildPlace> places;
    for (WindowHandle child : parent->children) {
        const WindowRecord* record = system->Find(child);
        if (!record)
            continue;
        ChildPlace place;
        place.window = child;
        Rect screen;
        WindowRect(child, &screen);
        place.cells = PixelsToCells(screen);
        place.x = record->rect.left;
        place.width = record->rect.Width();
        const WindowClass& info = system->ClassOf(*record).info;
        place.grows = info.growsWithScreen != nullptr && info.growsWithScreen(record->style);
        places.push_back(place);
    }
    SetCurrentScreenRows(toRows);
    std::vector<size_t> growing;
    for (size_t i = 0; i < places.size(); ++i)
        if (places[i].grows)
            growing.push_back(i);
    std::stable_sort(growing.begin(), growing.end(),
                     [&](size_t a, size_t b) { return places[a].cells.top < places[b].cells.top; });
    if (growing.empty()) {
        SetCurrentScreenRows(system->screenRows);
        return;
    }
    std::vector<int> weights;
    for (size_t g : growing) {
        WindowRecord* record = system->Find(places[g].window);
        // First seen: laid out for 24 rows when it comes from a template, else taken as it is.
        if (record->layoutRows <= 0)
            record->layoutRows = std::max(1, places[g].cells.Height());
        weights.push_back(record->layoutRows);
    }
    std::vector<int> gain(places.size(), 0);
    for (size_t i = 0; i < growing.size(); ++i)
        gain[growing[i]] =
            ShareOf(weights, i, toRows - ScreenRows) - ShareOf(weights, i, fromRows - ScreenRows);
    // Decided on the places before any moves: what lies below a growing child stays below it.
    std::vector<Rect> target(places.size());
    for (size_t i = 0; i < places.size(); ++i) {
        int down = 0;
        for (size_t g : growing)
            if (g != i && places[g].cells.bottom <= places[i].cells.top)
                down += gain[g];
        target[i] = places[i].cells;
        target[i].top += down;
        target[i].bottom += down + gain[i];
    }
    for (size_t i = 0; i < places.size(); ++i) {
        if (target[i] == places[i].cells)
            continue;
        const int top = RowEdgePixel(target[i].top);
        PlaceWindow(places[i].window, nullptr, places[i].x, top - parentScreen.top, places[i].width,
                    RowEdgePixel(target[i].bottom) - top,
                    PositionFlag::NoZOrder | PositionFlag::NoActivate);
    }
    SetCurrentScreenRows(system->screenRows);
}

void StretchToScreen(WindowHandle window) {
    StretchChildRows(window, ScreenRows, CurrentScreenRows());
}

void ResizeCellScreen(WindowSystem& system, int terminalRows) {
    const int rows = std::max(ScreenRows, terminalRows);
    if (system.Layout().Pixels() || rows == system.screenRows)
        return;
    const int oldRows = system.screenRows;
    const int oldBottom = CurrentClientBottomPixel();
    const int oldHeight = CurrentScreenHeightPixels();
    system.screenRows = rows;
    SetCurrentScreenRows(rows);
    system.Screen().Resize(system.Screen().Width(), rows);
    const int shift = CurrentClientBottomPixel() - oldBottom;
    if (WindowRecord* desktop = system.Find(system.Desktop())) {
        desktop->rect.bottom = CurrentScreenHeightPixels();
        const std::vector<WindowHandle> tops = desktop->children;
        for (WindowHandle top : tops) {
            const WindowRecord* record = system.Find(top);
            if (!record)
                continue;
            const Rect rect = record->rect;
            if (rect.top >= oldBottom) {
                // The menu bars stay on the bottom row.
                PlaceWindow(top, nullptr, rect.left, rect.top + shift, 0, 0,
                            PositionFlag::NoSize | PositionFlag::NoZOrder |
                                PositionFlag::NoActivate);
            } else if (rect.bottom == oldBottom || rect.bottom == oldHeight) {
                // A full-screen window: the course list, a page, a dialog, the help.
                PlaceWindow(top, nullptr, rect.left, rect.top, rect.Width(), rect.Height() + shift,
                            PositionFlag::NoMove | PositionFlag::NoZOrder |
                                PositionFlag::NoActivate);
                StretchChildRows(top, oldRows, rows);
            }
        }
    }
    system.Screen().MarkAllDirty();
    InvalidateArea(nullptr, nullptr, true);
}

} // namespace platform
