/*
 * Sets up and tears down a window system, and hands out its window handles and class records. Live
 * systems stand in a list whose last entry is the current one, and the constructor and destructor
 * both reorder that list before they make or destroy windows. A handle joins a slot number with
 * the slot's generation, so a handle kept after its window is freed no longer finds a record.
 * Freed records wait in a graveyard until no window procedure is running.
 */
#include "platform/core/window_system.h"

#include "platform/core/builtin_classes.h"
#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/windows.h"
#include "platform/gdi/cell_target.h"
#include "platform/gdi/pixel_target.h"
#include "platform/render/geometry.h"

#include <algorithm>

namespace platform {
namespace {

// The live systems, newest last; the newest is the current one.
std::vector<WindowSystem*>& Live() {
    static std::vector<WindowSystem*> live;
    return live;
}

// Slot numbers are stored plus one in 16 bits, with 0 kept for no window; the highest index,
// 0xFFFD, is stored as 0xFFFE.
constexpr uint32_t MaxSlots = 0xFFFE;

// Generation 2 at index 4 gives 0x20005; WindowSystem::Find takes it apart again.
uintptr_t EncodeWindow(uint32_t generation, uint32_t index) {
    return (static_cast<uintptr_t>(generation) << 16) | (index + 1);
}

// Ignores case for the letters a to z only; other characters must match exactly.
bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'a' && x <= u'z')
            x = static_cast<char16_t>(x - 32);
        if (y >= u'a' && y <= u'z')
            y = static_cast<char16_t>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

void SetCurrentSystem() {
    WindowSystem::current_ = Live().empty() ? nullptr : Live().back();
    // The cell geometry is the current screen's.
    SetCurrentScreenRows(WindowSystem::current_ ? WindowSystem::current_->screenRows : ScreenRows);
}

// The system must be current before its classes and windows are made, since MakeWindow works on
// the current system.
WindowSystem::WindowSystem(Frontend* frontend) : frontend_(frontend) {
    if (PixelSurface* surface = frontend ? frontend->Surface() : nullptr)
        target_ = std::make_unique<PixelTarget>(*surface, frontend->Text());
    else
        target_ = std::make_unique<CellTarget>(grid_);
    gdi.target = target_.get();
    Live().push_back(this);
    SetCurrentSystem();
    RegisterSystemClasses(*this);
    CreateSystemWindows(*this, &desktop_, &navigationBar_);
}

WindowSystem::~WindowSystem() {
    // Windows still alive get their destroy messages while this system is the current one.
    auto& live = Live();
    // Moves this system to the end, so it becomes current even when a newer one exists.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    live.push_back(this);
    gdi.MakeCurrent();
    SetCurrentSystem();
    // Dropped before any window goes, so the destroy messages below cannot reach the shell or
    // these callbacks.
    shell.reset();
    idle = nullptr;
    windowNotFound = nullptr;
    // A copy, because destroying windows changes the desktop's own list. The navigation bar is
    // kept until last.
    std::vector<WindowHandle> tops;
    if (WindowRecord* desk = Find(desktop_))
        tops = desk->children;
    for (WindowHandle top : tops)
        if (top != navigationBar_)
            DestroyWindow(top);
    DestroyWindow(navigationBar_);
    live.pop_back();
    SetCurrentSystem();
}

// Reuses the most recently freed slot first; its generation was raised on freeing, so the new
// handle differs from the old one. The caller fills in all but the handle and class.
WindowHandle WindowSystem::NewWindow(size_t classIndex) {
    uint32_t index;
    if (!freeWindows_.empty()) {
        index = freeWindows_.back();
        freeWindows_.pop_back();
    } else {
        if (windows_.size() >= MaxSlots)
            return nullptr;
        index = static_cast<uint32_t>(windows_.size());
        windows_.emplace_back();
    }
    WindowSlot& slot = windows_[index];
    slot.record = std::make_unique<WindowRecord>();
    const WindowHandle handle =
        reinterpret_cast<WindowHandle>(EncodeWindow(slot.generation, index));
    slot.record->handle = handle;
    slot.record->classIndex = classIndex;
    return handle;
}

void WindowSystem::FreeWindow(WindowHandle window) {
    if (!Find(window))
        return;
    const uint32_t index = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window) & 0xFFFF) - 1;
    WindowSlot& slot = windows_[index];
    // A procedure further up the stack may still use the record: keep it until the loop is
    // back at the top.
    graveyard_.push_back(std::move(slot.record));
    // From here on old handles to this slot fail in Find. The restart at 1 skips generation 0.
    if (++slot.generation > 0xFFFF0000u)
        slot.generation = 1;
    freeWindows_.push_back(index);
    if (depth == 0)
        ReleaseGraveyard();
}

void WindowSystem::ReleaseGraveyard() {
    // Destroying window data may run destructors that call back in; take the list first.
    std::vector<std::unique_ptr<WindowRecord>> dead;
    // Records freed by those destructors land in the emptied member list, not in the one being
    // destroyed.
    dead.swap(graveyard_);
}

// The pointer leads into the class vector, so a later AddClass may invalidate it.
const ClassRecord* WindowSystem::FindClass(const char16_t* name) const {
    if (!name)
        return nullptr;
    for (const ClassRecord& c : classes_)
        if (SameName(c.name, name))
            return &c;
    return nullptr;
}

// Returns 0 and adds nothing for a missing name or procedure, extra bytes outside 0 to 1024, or a
// name already taken in any case.
uint16_t WindowSystem::AddClass(const WindowClass& info) {
    if (!info.className || !info.procedure || info.windowExtra < 0 || info.windowExtra > 1024 ||
        FindClass(info.className))
        return 0;
    ClassRecord record;
    record.info = info;
    record.name = info.className;
    record.info.className = nullptr; // the copy of the name is the one to use
    // The first class gets 0xC000, the third 0xC002.
    record.atom = static_cast<uint16_t>(0xC000 + classes_.size());
    classes_.push_back(std::move(record));
    return classes_.back().atom;
}

} // namespace platform
