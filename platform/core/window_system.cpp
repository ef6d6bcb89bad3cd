#include "platform/core/window_system.h"

#include "platform/core/builtin_classes.h"
#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/windows.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_objects.h"

#include <algorithm>

namespace platform {
namespace {

// The live systems, newest last; the newest is the current one.
std::vector<WindowSystem*>& Live() {
    static std::vector<WindowSystem*> live;
    return live;
}

constexpr uint32_t MaxSlots = 0xFFFE;

uintptr_t EncodeWindow(uint32_t generation, uint32_t index) {
    return (static_cast<uintptr_t>(generation) << 16) | (index + 1);
}
uintptr_t EncodeTagged(uint32_t generation, uint32_t index, uintptr_t tag) {
    return (static_cast<uintptr_t>(generation) << 20) | (static_cast<uintptr_t>(index + 1) << 4) |
           tag;
}
bool DecodeTagged(uintptr_t value, uintptr_t tag, uint32_t* generation, uint32_t* index) {
    if ((value & 0xF) != tag || ((value >> 4) & 0xFFFF) == 0)
        return false;
    *index = static_cast<uint32_t>(((value >> 4) & 0xFFFF) - 1);
    *generation = static_cast<uint32_t>(value >> 20);
    return true;
}
constexpr uintptr_t GdiTag = 0xA;
constexpr uintptr_t ContextTag = 0xD;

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
}

WindowSystem::WindowSystem(Frontend* frontend) : frontend_(frontend) {
    Live().push_back(this);
    SetCurrentSystem();
    const ColorRef stockColours[] = {MakeRgb(255, 255, 255), MakeRgb(192, 192, 192),
                                     MakeRgb(128, 128, 128), MakeRgb(64, 64, 64), MakeRgb(0, 0, 0)};
    for (ColorRef c : stockColours)
        stock_.push_back(NewGdiObject(GdiObject{GdiObject::Kind::Brush, c, false, true, 0}));
    stock_.push_back(NewGdiObject(GdiObject{GdiObject::Kind::Brush, 0, true, true, 0}));
    stock_.push_back(
        NewGdiObject(GdiObject{GdiObject::Kind::Pen, MakeRgb(255, 255, 255), false, true, 0}));
    stock_.push_back(
        NewGdiObject(GdiObject{GdiObject::Kind::Pen, MakeRgb(0, 0, 0), false, true, 0}));
    stock_.push_back(NewGdiObject(GdiObject{GdiObject::Kind::Pen, 0, true, true, 0}));
    for (int i = 0; i < SysColour::Count; ++i)
        stock_.push_back(
            NewGdiObject(GdiObject{GdiObject::Kind::Brush, SystemColour(i), false, true, 0}));

    RegisterSystemClasses(*this);
    RegisterDialogClass(*this);
    RegisterStaticClass(*this);
    RegisterButtonClass(*this);
    RegisterEditClass(*this);
    RegisterListViewClass(*this);
    RegisterComboBoxClass(*this);
    RegisterDocumentListClass(*this);
    CreateSystemWindows(*this, &desktop_, &navigationBar_);
    InstallShell(*this);
}

WindowSystem::~WindowSystem() {
    // Windows still alive get their destroy messages while this system is the current one.
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    live.push_back(this);
    SetCurrentSystem();
    shell.reset();
    idle = nullptr;
    windowNotFound = nullptr;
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
    if (++slot.generation > 0xFFFF0000u)
        slot.generation = 1;
    freeWindows_.push_back(index);
    if (depth == 0)
        ReleaseGraveyard();
}

void WindowSystem::ReleaseGraveyard() {
    // Destroying window data may run destructors that call back in; take the list first.
    std::vector<std::unique_ptr<WindowRecord>> dead;
    dead.swap(graveyard_);
}

const ClassRecord* WindowSystem::FindClass(const char16_t* name) const {
    if (!name)
        return nullptr;
    for (const ClassRecord& c : classes_)
        if (SameName(c.name, name))
            return &c;
    return nullptr;
}

uint16_t WindowSystem::AddClass(const WindowClass& info) {
    if (!info.className || !info.procedure || info.windowExtra < 0 || info.windowExtra > 1024 ||
        FindClass(info.className))
        return 0;
    ClassRecord record;
    record.info = info;
    record.name = info.className;
    record.info.className = nullptr; // the copy of the name is the one to use
    record.atom = static_cast<uint16_t>(0xC000 + classes_.size());
    classes_.push_back(std::move(record));
    return classes_.back().atom;
}

GraphicsObject WindowSystem::NewGdiObject(const GdiObject& object) {
    uint32_t index;
    if (!freeGdi_.empty()) {
        index = freeGdi_.back();
        freeGdi_.pop_back();
    } else {
        if (gdi_.size() >= MaxSlots)
            return nullptr;
        index = static_cast<uint32_t>(gdi_.size());
        gdi_.emplace_back();
    }
    GdiSlot& slot = gdi_[index];
    slot.used = true;
    slot.object = object;
    return reinterpret_cast<GraphicsObject>(EncodeTagged(slot.generation, index, GdiTag));
}

GdiObject* WindowSystem::FindGdiObject(GraphicsObject object) {
    uint32_t generation, index;
    if (!DecodeTagged(reinterpret_cast<uintptr_t>(object), GdiTag, &generation, &index))
        return nullptr;
    if (index >= gdi_.size() || !gdi_[index].used || gdi_[index].generation != generation)
        return nullptr;
    return &gdi_[index].object;
}

bool WindowSystem::FreeGdiObject(GraphicsObject object) {
    uint32_t generation, index;
    if (!FindGdiObject(object) ||
        !DecodeTagged(reinterpret_cast<uintptr_t>(object), GdiTag, &generation, &index))
        return false;
    gdi_[index].used = false;
    ++gdi_[index].generation;
    freeGdi_.push_back(index);
    return true;
}

GraphicsObject WindowSystem::Stock(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= stock_.size())
        return nullptr;
    return stock_[index];
}

PaintContext WindowSystem::NewDeviceContext(std::unique_ptr<DeviceContext> context) {
    size_t index = 0;
    while (index < contexts_.size() && contexts_[index].context)
        ++index;
    if (index == contexts_.size()) {
        if (contexts_.size() >= 4096)
            return nullptr;
        contexts_.emplace_back();
    }
    ContextSlot& slot = contexts_[index];
    if (GdiObject* b = FindGdiObject(context->brush))
        ++b->selected;
    if (GdiObject* p = FindGdiObject(context->pen))
        ++p->selected;
    slot.context = std::move(context);
    return reinterpret_cast<PaintContext>(
        EncodeTagged(slot.generation, static_cast<uint32_t>(index), ContextTag));
}

DeviceContext* WindowSystem::FindDeviceContext(PaintContext dc) const {
    uint32_t generation, index;
    if (!DecodeTagged(reinterpret_cast<uintptr_t>(dc), ContextTag, &generation, &index))
        return nullptr;
    if (index >= contexts_.size() || contexts_[index].generation != generation)
        return nullptr;
    return contexts_[index].context.get();
}

void WindowSystem::FreeDeviceContext(PaintContext dc) {
    DeviceContext* context = FindDeviceContext(dc);
    if (!context)
        return;
    if (GdiObject* b = FindGdiObject(context->brush))
        --b->selected;
    if (GdiObject* p = FindGdiObject(context->pen))
        --p->selected;
    uint32_t generation, index;
    DecodeTagged(reinterpret_cast<uintptr_t>(dc), ContextTag, &generation, &index);
    contexts_[index].context.reset();
    ++contexts_[index].generation;
}

} // namespace platform
