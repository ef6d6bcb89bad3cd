#include "platform/core/windows.h"

#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/paint.h"
#include "platform/core/window_internal.h"
#include "platform/render/geometry.h"

#include <algorithm>

namespace platform {

using internal::Record;
using internal::System;

namespace internal {

bool IsTopLevel(const WindowSystem& system, const WindowRecord& record) {
    return record.parent == system.Desktop();
}

// Climbs by parent, never by owner, until the next step would be the desktop. For a button in a
// panel in a dialog it returns the dialog; a stale handle and the desktop itself both give null.
WindowHandle TopLevelOf(const WindowSystem& system, WindowHandle window) {
    const WindowRecord* record = system.Find(window);
    while (record && record->parent && record->parent != system.Desktop()) {
        window = record->parent;
        record = system.Find(window);
    }
    return record && record->handle != system.Desktop() ? window : nullptr;
}

// Record rects are relative to the parent, so the origin of each ancestor is added. Right and
// bottom take the parent's left and top too, which keeps the size: {10, 20, 60, 40} inside a
// parent at (100, 50) becomes {110, 70, 160, 90}.
Rect ScreenRect(const WindowSystem& system, const WindowRecord& record) {
    Rect rect = record.rect;
    const WindowRecord* parent = system.Find(record.parent);
    while (parent) {
        rect.left += parent->rect.left;
        rect.right += parent->rect.left;
        rect.top += parent->rect.top;
        rect.bottom += parent->rect.top;
        parent = system.Find(parent->parent);
    }
    return rect;
}

Rect ScreenCells(const WindowSystem& system, const WindowRecord& record) {
    return system.Layout().FromPixels(ScreenRect(system, record));
}

// The walk goes through the desktop's record as well, so a window counts as visible only while the
// desktop has the Visible bit too.
bool VisibleChain(const WindowSystem& system, const WindowRecord& record) {
    const WindowRecord* r = &record;
    while (r) {
        if (!(r->style & Style::Visible))
            return false;
        r = system.Find(r->parent);
    }
    return true;
}

// Brings a top-level window to the front of its band: a Topmost window goes to the very front, any
// other goes just behind the leading Topmost ones. Children of ordinary windows are left alone.
void Raise(WindowSystem& system, WindowHandle window) {
    WindowRecord* record = system.Find(window);
    WindowRecord* desk = system.Find(system.Desktop());
    if (!record || !desk || record->parent != system.Desktop())
        return;
    auto& list = desk->children;
    // Removal comes before the search for the new place, so the window is not counted against
    // itself and the iterator stays valid for the insert.
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
    auto at = list.begin();
    if (!(record->exStyle & ExStyle::Topmost))
        while (at != list.end() && system.Find(*at) &&
               (system.Find(*at)->exStyle & ExStyle::Topmost))
            ++at;
    list.insert(at, window);
    InvalidateTree(system, window);
    // Owned windows stay above their owner.
    std::vector<WindowHandle> owned;
    // The owned handles are collected first because the recursive calls reorder this same list.
    for (WindowHandle top : list)
        if (const WindowRecord* r = system.Find(top); r && r->owner == window)
            owned.push_back(top);
    // Going backwards keeps the owned windows in their old order. With A and B owned by W and the
    // list now W, A, B, raising B gives B, W, A and raising A gives A, B, W.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        Raise(system, *it);
}

} // namespace internal

namespace {

using namespace internal;

// Links a new window into its parent's list. On the desktop it lands in front of its band, by the
// same Topmost rule as Raise.
void InsertChild(WindowSystem& system, WindowRecord& parent, WindowRecord& child) {
    if (parent.handle != system.Desktop()) {
        parent.children.push_back(child.handle); // later children below: the tab order
        return;
    }
    auto at = parent.children.begin();
    if (!(child.exStyle & ExStyle::Topmost))
        while (at != parent.children.end() && system.Find(*at) &&
               (system.Find(*at)->exStyle & ExStyle::Topmost))
            ++at;
    parent.children.insert(at, child.handle);
}

// True for the window itself as well as for its descendants, so a focus test with it covers both
// cases. Owned windows are not within their owner.
bool IsWithin(const WindowSystem& system, WindowHandle window, WindowHandle ancestor) {
    const WindowRecord* record = system.Find(window);
    while (record) {
        if (record->handle == ancestor)
            return true;
        record = system.Find(record->parent);
    }
    return false;
}

// Tears down a window and its children. For A with child B the order is Destroy to A, Destroy to
// B, NcDestroy to B, B freed, NcDestroy to A, A freed, so a parent can still reach its children in
// Destroy but not in NcDestroy.
void DestroyTree(WindowSystem& system, WindowHandle window) {
    SendMessage(window, Msg::Destroy, 0, 0);
    // A copy is needed because each child removes itself from the parent's list while this loop
    // runs.
    std::vector<WindowHandle> children;
    if (WindowRecord* record = system.Find(window))
        children = record->children;
    for (WindowHandle child : children)
        if (WindowRecord* c = system.Find(child); c && !c->destroying) {
            // With the flag set, a DestroyWindow call on this child from one of its handlers
            // returns at once instead of starting a second teardown.
            c->destroying = true;
            DestroyTree(system, child);
        }
    SendMessage(window, Msg::NcDestroy, 0, 0);
    WindowRecord* record = system.Find(window);
    if (!record)
        return;
    if (WindowRecord* parent = system.Find(record->parent)) {
        auto& list = parent->children;
        // The handle leaves the parent's list before the record is freed, so that list does not
        // keep a dead handle.
        list.erase(std::remove(list.begin(), list.end(), window), list.end());
    }
    system.FreeWindow(window);
}

} // namespace

// Builds the record, links it into the tree and only then sends Create and Size, so the handlers
// can already use the handle. Any of these messages may destroy the window, in which case the
// result is null.
WindowHandle MakeWindow(uint32_t exStyle, const char16_t* className, const char16_t* title,
                        uint32_t style, int x, int y, int width, int height, WindowHandle parent,
                        MenuHandle menu, Instance instance, void* createParam) {
    WindowSystem* system = System();
    if (!system)
        return nullptr;
    const ClassRecord* cls = system->FindClass(className);
    if (!cls)
        return nullptr;
    WindowHandle parentHandle = system->Desktop();
    WindowHandle owner = nullptr;
    if (style & Style::Child) {
        if (!system->Find(parent))
            return nullptr;
        parentHandle = parent;
    } else if (parent) {
        if (!system->Find(parent))
            return nullptr;
        // The owner is reduced to a top-level window: passing a button as parent makes the dialog
        // around it the owner. Passing the desktop leaves the window without an owner.
        owner = TopLevelOf(*system, parent);
    }
    const size_t classIndex = system->IndexOfClass(cls);
    WindowHandle handle = system->NewWindow(classIndex);
    if (!handle)
        return nullptr;
    WindowRecord* record = system->Find(handle);
    record->procedure = cls->info.procedure;
    record->parent = parentHandle;
    record->owner = owner;
    // The window starts hidden even if Visible was asked for. ShowWindow at the end then sees a
    // real change and does the message, painting and activation.
    record->style = style & ~Style::Visible;
    record->exStyle = exStyle;
    record->text = title ? title : u"";
    record->instance = instance;
    record->id = (style & Style::Child) ? reinterpret_cast<uintptr_t>(menu) : 0;
    // Extra bytes are rounded up to whole four-byte slots, all zero: 10 bytes give (10 + 3) / 4 =
    // 3 slots.
    record->extra.assign(static_cast<size_t>((cls->info.windowExtra + 3) / 4), 0);
    if (x == UseDefault)
        x = 0;
    if (y == UseDefault)
        y = 0;
    if (width == UseDefault)
        width = 0;
    if (height == UseDefault)
        height = 0;
    // A negative size becomes an empty rect at (x, y) rather than an inverted one.
    record->rect = Rect{x, y, x + std::max(0, width), y + std::max(0, height)};
    InsertChild(*system, *system->Find(parentHandle), *record);

    CreateRecord create;
    create.createParam = createParam;
    create.instance = instance;
    create.menu = menu;
    create.parent = parent;
    create.height = height;
    create.width = width;
    create.y = y;
    create.x = x;
    create.style = style;
    create.title = title;
    create.className = className;
    create.exStyle = exStyle;
    const LResult created = SendMessage(handle, Msg::Create, 0, reinterpret_cast<LParam>(&create));
    if (!system->Find(handle))
        return nullptr;
    // A handler refuses creation by answering -1; the window is then linked and known, so it goes
    // through the full DestroyWindow.
    if (created == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    SendMessage(handle, Msg::Size, 0, MakeLParam(width, height));
    if (!system->Find(handle))
        return nullptr;
    if (style & Style::Visible)
        ShowWindow(handle, ShowCommand::Show);
    return system->Find(handle) ? handle : nullptr;
}

bool DestroyWindow(WindowHandle window) {
    WindowSystem* system = System();
    WindowRecord* record = system ? system->Find(window) : nullptr;
    if (!record || window == system->Desktop())
        return false;
    if (record->destroying)
        return true;
    // Set before any message goes out, so a nested call for the same window takes the early return
    // above.
    record->destroying = true;
    const bool topLevel = IsTopLevel(*system, *record);

    // Windows owned by this one go first.
    if (topLevel) {
        // Collected before destroying, since each DestroyWindow call edits the desktop's list.
        std::vector<WindowHandle> owned;
        for (WindowHandle top : system->Find(system->Desktop())->children)
            if (const WindowRecord* r = system->Find(top); r && r->owner == window)
                owned.push_back(top);
        for (WindowHandle w : owned)
            DestroyWindow(w);
        record = system->Find(window);
        if (!record)
            return true;
    }
    // Must run while the Visible bit is still set; once it is cleared, VisibleChain would be false
    // and the area underneath would not be repainted.
    if (VisibleChain(*system, *record))
        InvalidateScreenCells(*system, ScreenCells(*system, *record));
    record->style &= ~Style::Visible;
    if (system->focus && IsWithin(*system, system->focus, window)) {
        const WindowHandle old = system->focus;
        // Focus is cleared before KillFocus is sent, so the handler already finds no window
        // focused.
        system->focus = nullptr;
        SendMessage(old, Msg::KillFocus, 0, 0);
    }
    const bool wasActive = topLevel && system->active == window;
    if (wasActive)
        system->active = nullptr;
    DestroyTree(*system, window);
    // Another window is chosen only if no handler activated one during the teardown; such a choice
    // is kept.
    if (wasActive && !system->active)
        ActivateAnother(*system, window);
    InvalidateArea(system->NavigationBar(), nullptr, true);
    if (topLevel)
        TellShell(*system);
    return true;
}

bool IsWindow(WindowHandle window) {
    return Record(window) != nullptr;
}

WindowHandle GetDesktopWindow() {
    WindowSystem* system = System();
    return system ? system->Desktop() : nullptr;
}

// The Child style decides which link is returned, so a top-level window without an owner gives
// null, not the desktop.
WindowHandle GetParent(WindowHandle window) {
    WindowSystem* system = System();
    const WindowRecord* record = system ? system->Find(window) : nullptr;
    if (!record)
        return nullptr;
    if (record->style & Style::Child)
        return record->parent;
    return record->owner;
}

// Walks the tree by one step. Starting from the desktop with Child and going on with Next lists
// the top-level windows from front to back.
WindowHandle GetWindow(WindowHandle window, uint32_t relation) {
    WindowSystem* system = System();
    const WindowRecord* record = system ? system->Find(window) : nullptr;
    if (!record)
        return nullptr;
    if (relation == Relation::Owner)
        return record->owner;
    if (relation == Relation::Child)
        return record->children.empty() ? nullptr : record->children.front();
    // Sibling relations need a parent, so they give null for a window that has none.
    const WindowRecord* parent = system->Find(record->parent);
    if (!parent)
        return nullptr;
    const auto& list = parent->children;
    auto it = std::find(list.begin(), list.end(), window);
    switch (relation) {
    case Relation::First:
        return list.front();
    case Relation::Last:
        return list.back();
    case Relation::Next:
        return (it == list.end() || it + 1 == list.end()) ? nullptr : *(it + 1);
    case Relation::Previous:
        return (it == list.begin() || it == list.end()) ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

// The climb stops at the first window without the Child style, so a top-level window is not a
// child of the desktop or of its owner, and no window is its own child.
bool IsChild(WindowHandle parent, WindowHandle window) {
    WindowSystem* system = System();
    if (!system || !system->Find(parent))
        return false;
    const WindowRecord* record = system->Find(window);
    while (record && (record->style & Style::Child)) {
        if (record->parent == parent)
            return true;
        record = system->Find(record->parent);
    }
    return false;
}

WindowHandle GetTopLevelWindow(WindowHandle window) {
    WindowSystem* system = System();
    return system ? TopLevelOf(*system, window) : nullptr;
}

// Searches front to back, so the frontmost match wins when several share a title. Titles must
// match exactly, and windows being destroyed are passed over.
WindowHandle FindTopLevelWindow(const char16_t* className, const char16_t* title) {
    WindowSystem* system = System();
    if (!system)
        return nullptr;
    const ClassRecord* cls = className ? system->FindClass(className) : nullptr;
    // An unregistered class cannot have windows, so the search ends here, before windowNotFound is
    // reached.
    if (className && !cls)
        return nullptr;
    for (WindowHandle top : system->Find(system->Desktop())->children) {
        const WindowRecord* r = system->Find(top);
        if (!r || r->destroying)
            continue;
        if (cls && &system->ClassOf(*r) != cls)
            continue;
        if (title && r->text != title)
            continue;
        return top;
    }
    // The hook runs only for a search by title; RunProgram uses it to ask an already running copy
    // to come forward.
    if (title && system->windowNotFound)
        system->windowNotFound(title);
    return nullptr;
}

bool ShowWindow(WindowHandle window, int command) {
    WindowSystem* system = System();
    WindowRecord* record = system ? system->Find(window) : nullptr;
    if (!record || window == system->Desktop())
        return false;
    const bool wasVisible = record->style & Style::Visible;
    const bool topLevel = IsTopLevel(*system, *record);
    if (command == ShowCommand::Hide) {
        if (!wasVisible)
            return false;
        SendMessage(window, Msg::ShowWindow, 0, 0);
        record = system->Find(window);
        if (!record)
            return true;
        if (VisibleChain(*system, *record))
            InvalidateScreenCells(*system, ScreenCells(*system, *record));
        record->style &= ~Style::Visible;
        if (system->focus && IsWithin(*system, system->focus, window)) {
            if (topLevel)
                record->lastFocus = system->focus;
            SetFocus(nullptr);
        }
        if (topLevel && system->active == window)
            ActivateAnother(*system, window);
        if (topLevel)
            TellShell(*system);
        return true;
    }
    if (!wasVisible) {
        SendMessage(window, Msg::ShowWindow, 1, 0);
        record = system->Find(window);
        if (!record)
            return false;
        record->style |= Style::Visible;
        record->shownFrame = system->flushes + 1;
        InvalidateTree(*system, window);
    }
    if (topLevel && !(record->exStyle & ExStyle::NoActivate) && system->active != window)
        ActivateWindow(window);
    if (topLevel && !wasVisible)
        TellShell(*system);
    return wasVisible;
}

bool IsWindowVisible(WindowHandle window) {
    WindowSystem* system = System();
    const WindowRecord* record = system ? system->Find(window) : nullptr;
    return record && VisibleChain(*system, *record);
}

bool EnableWindow(WindowHandle window, bool enable) {
    WindowSystem* system = System();
    WindowRecord* record = system ? system->Find(window) : nullptr;
    if (!record)
        return false;
    const bool wasDisabled = record->style & Style::Disabled;
    // The two flags have opposite senses, so they differ when nothing changes: enabling (true) a
    // window that is not disabled (false) returns here without a message.
    if (enable != wasDisabled)
        return wasDisabled;
    if (enable) {
        record->style &= ~Style::Disabled;
    } else {
        record->style |= Style::Disabled;
        // A disabled window cannot keep the focus, whether it sits on the window itself or on one
        // inside it.
        if (system->focus && IsWithin(*system, system->focus, window))
            SetFocus(nullptr);
    }
    SendMessage(window, Msg::Enable, enable ? 1 : 0, 0);
    InvalidateArea(window, nullptr, true);
    return wasDisabled;
}

// Looks at the window's own bit only; a control in a disabled dialog still reports enabled.
bool IsWindowEnabled(WindowHandle window) {
    const WindowRecord* record = Record(window);
    return record && !(record->style & Style::Disabled);
}

// Applies position, size and order first, then repaints, then sends messages, so handlers see the
// final rect. The flags switch single steps off.
bool PlaceWindow(WindowHandle window, WindowHandle insertAfter, int x, int y, int width, int height,
                 uint32_t flags) {
    WindowSystem* system = System();
    WindowRecord* record = system ? system->Find(window) : nullptr;
    if (!record || window == system->Desktop())
        return false;
    // Visibility and the old cells are taken before the rect changes, as the area being left must
    // be repainted too.
    const bool visible = VisibleChain(*system, *record);
    const Rect oldCells = ScreenCells(*system, *record);
    const Rect old = record->rect;
    if (!(flags & PositionFlag::NoMove)) {
        // Moving keeps the old size: {10, 10, 110, 60} moved to (30, 5) becomes {30, 5, 130, 55}.
        // A new size of 40 by 20 then gives {30, 5, 70, 25}.
        record->rect.right = x + old.Width();
        record->rect.bottom = y + old.Height();
        record->rect.left = x;
        record->rect.top = y;
    }
    if (!(flags & PositionFlag::NoSize)) {
        record->rect.right = record->rect.left + std::max(0, width);
        record->rect.bottom = record->rect.top + std::max(0, height);
    }
    bool reordered = false;
    if (!(flags & PositionFlag::NoZOrder)) {
        // Raise keeps Topmost windows in front and brings owned windows along; the plain list edit
        // below does neither.
        if (IsTopLevel(*system, *record) && insertAfter == InsertAtTop) {
            Raise(*system, window);
        } else if (WindowRecord* parent = system->Find(record->parent)) {
            auto& list = parent->children;
            list.erase(std::remove(list.begin(), list.end(), window), list.end());
            if (insertAfter == InsertAtTop)
                list.insert(list.begin(), window);
            else if (insertAfter == InsertAtBottom)
                list.push_back(window);
            else {
                // The window goes directly behind insertAfter, or to the very end when that handle
                // is not a sibling.
                auto it = std::find(list.begin(), list.end(), insertAfter);
                list.insert(it == list.end() ? list.end() : it + 1, window);
            }
        }
        // Set even if the window ends up where it was, so a visible window is repainted unless
        // NoZOrder is given.
        reordered = true;
    }
    const bool moved = record->rect.left != old.left || record->rect.top != old.top;
    const bool sized = record->rect.Width() != old.Width() || record->rect.Height() != old.Height();
    if (visible && (moved || sized || reordered)) {
        InvalidateScreenCells(*system, oldCells);
        InvalidateTree(*system, window);
    }
    if (sized)
        SendMessage(window, Msg::Size, 0, MakeLParam(record->rect.Width(), record->rect.Height()));
    // The Size handler may have destroyed the window, hence the new lookup before Move.
    if (moved && system->Find(window))
        SendMessage(window, Msg::Move, 0, MakeLParam(record->rect.left, record->rect.top));
    if (flags & PositionFlag::ShowWindow)
        ShowWindow(window, ShowCommand::Show);
    if (flags & PositionFlag::HideWindow)
        ShowWindow(window, ShowCommand::Hide);
    record = system->Find(window);
    if (record && !(flags & PositionFlag::NoActivate) && IsTopLevel(*system, *record) &&
        (record->style & Style::Visible) && !(record->exStyle & ExStyle::NoActivate))
        ActivateWindow(window);
    return record != nullptr;
}

// The null insertAfter is not used because NoZOrder is set. The last argument is ignored, as
// PlaceWindow repaints a visible window whenever it moves or changes size.
bool MoveWindow(WindowHandle window, int x, int y, int width, int height, bool) {
    return PlaceWindow(window, nullptr, x, y, width, height,
                       PositionFlag::NoZOrder | PositionFlag::NoActivate);
}

bool WindowRect(WindowHandle window, Rect* rect) {
    WindowSystem* system = System();
    const WindowRecord* record = system ? system->Find(window) : nullptr;
    if (!record || !rect)
        return false;
    *rect = ScreenRect(*system, *record);
    return true;
}

// The client area is as large as the whole window, with no frame taken off. The two point
// conversions below rely on this by using the window's top left corner as the client origin.
bool ClientRect(WindowHandle window, Rect* rect) {
    const WindowRecord* record = Record(window);
    if (!record || !rect)
        return false;
    *rect = Rect{0, 0, record->rect.Width(), record->rect.Height()};
    return true;
}

bool ClientToScreen(WindowHandle window, Point* point) {
    Rect r;
    if (!point || !WindowRect(window, &r))
        return false;
    point->x += r.left;
    point->y += r.top;
    return true;
}

bool ScreenToClient(WindowHandle window, Point* point) {
    Rect r;
    if (!point || !WindowRect(window, &r))
        return false;
    point->x -= r.left;
    point->y -= r.top;
    return true;
}

// Goes through the window procedure, so a control can react to its new text. A null text is sent
// as an empty string.
bool SetWindowText(WindowHandle window, const char16_t* text) {
    if (!IsWindow(window))
        return false;
    return SendMessage(window, Msg::SetText, 0, reinterpret_cast<LParam>(text ? text : u"")) != 0;
}

int GetWindowText(WindowHandle window, char16_t* buffer, int maxCount) {
    if (!IsWindow(window) || !buffer || maxCount <= 0)
        return 0;
    return static_cast<int>(SendMessage(window, Msg::GetText, static_cast<WParam>(maxCount),
                                        reinterpret_cast<LParam>(buffer)));
}

int WindowTextLength(WindowHandle window) {
    return static_cast<int>(SendMessage(window, Msg::GetTextLength, 0, 0));
}

LParam GetWindowSlot(WindowHandle window, int index) {
    const WindowRecord* record = Record(window);
    if (!record)
        return 0;
    switch (index) {
    case WindowLong::Procedure:
        return reinterpret_cast<LParam>(record->procedure);
    case WindowLong::Instance:
        return reinterpret_cast<LParam>(record->instance);
    case WindowLong::Id:
        return static_cast<LParam>(record->id);
    case WindowLong::Style:
        return static_cast<LParam>(record->style);
    case WindowLong::ExStyle:
        return static_cast<LParam>(record->exStyle);
    case WindowLong::UserData:
        return record->userData;
    default:
        // Extra slots are addressed by byte offset: with three slots, 8 reads slot 2, while 6 (not
        // a multiple of 4) and 12 (past the end) give 0.
        if (index >= 0 && index % 4 == 0 && static_cast<size_t>(index / 4) < record->extra.size())
            return record->extra[static_cast<size_t>(index / 4)];
        return 0;
    }
}

LParam SetWindowSlot(WindowHandle window, int index, LParam value) {
    WindowRecord* record = Record(window);
    if (!record)
        return 0;
    // Read before the switch, since the cases below overwrite the value. A refused write changes
    // it back to 0.
    LParam previous = GetWindowSlot(window, index);
    switch (index) {
    case WindowLong::Procedure:
        // A null procedure is refused and the current one stays in place.
        if (value)
            record->procedure = reinterpret_cast<WindowProcedure>(value);
        else
            previous = 0;
        break;
    case WindowLong::Id:
        record->id = static_cast<uintptr_t>(value);
        break;
    case WindowLong::Style:
        // Replaces all the style bits at once. Changing Visible or Disabled this way sends no
        // message and moves neither focus nor activation, unlike ShowWindow and EnableWindow.
        record->style = static_cast<uint32_t>(value);
        InvalidateArea(window, nullptr, true);
        break;
    case WindowLong::ExStyle:
        record->exStyle = static_cast<uint32_t>(value);
        break;
    case WindowLong::UserData:
        record->userData = value;
        break;
    default:
        if (index >= 0 && index % 4 == 0 && static_cast<size_t>(index / 4) < record->extra.size())
            record->extra[static_cast<size_t>(index / 4)] = value;
        else
            previous = 0;
        break;
    }
    return previous;
}

// Runs a procedure with the nesting depth raised by one; a procedure that calls back in here
// raises it again. The system is looked up once, so the same counter goes up and down.
LResult CallProcedure(WindowProcedure procedure, WindowHandle window, uint32_t message,
                      WParam wParam, LParam lParam) {
    if (!procedure)
        return 0;
    WindowSystem* system = System();
    if (system)
        ++system->depth;
    const LResult result = procedure(window, message, wParam, lParam);
    if (system)
        --system->depth;
    return result;
}

// The window takes ownership and any earlier data is destroyed. With a stale handle the new data
// is destroyed when the call returns.
void SetWindowData(WindowHandle window, std::unique_ptr<WindowData> data) {
    if (WindowRecord* record = Record(window))
        record->data = std::move(data);
}

// The pointer is only borrowed: it ends with the window or with the next SetWindowData on it.
WindowData* GetWindowData(WindowHandle window) {
    const WindowRecord* record = Record(window);
    return record ? record->data.get() : nullptr;
}

int SystemMetric(int index) {
    switch (index) {
    case Metric::ScreenWidth:
        return ScreenWidthPixels;
    case Metric::ScreenHeight:
        return CurrentScreenHeightPixels();
    default:
        return 0;
    }
}

} // namespace platform
