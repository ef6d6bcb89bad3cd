/*
 * Keeps brushes, pens and device contexts in slots and gives out handles that carry a slot number
 * and a generation. A lookup decodes the handle and compares generations; freeing raises the
 * slot's generation, so older handles stop matching before the slot is used again. Contexts count
 * the brush and pen they hold, from NewDeviceContext to FreeDeviceContext. The tables register
 * themselves in a shared list whose last entry is the one Current returns.
 */
#include "platform/gdi/gdi_table.h"

#include "platform/gdi/device_context.h"

#include <algorithm>

namespace platform {
namespace {

// The live tables, newest last; the newest is the current one.
std::vector<GdiTable*>& Live() {
    // A local static is built on first use, so a table created during static initialisation finds
    // the list ready.
    static std::vector<GdiTable*> live;
    return live;
}

// The highest slot is 0xFFFD, so slot plus one still fits the handle's 16-bit field.
constexpr uint32_t MaxObjects = 0xFFFE;
constexpr size_t MaxContexts = 4096;

// A handle holds a kind tag in its low four bits, the slot above them and the generation on top,
// so a handle of a freed object never names a later one.
uintptr_t EncodeTagged(uint32_t generation, uint32_t index, uintptr_t tag) {
    // Slot plus one keeps the field from being zero, which DecodeTagged rejects. Generation 1,
    // slot 2 and tag 0xA give 0x10003A.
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
constexpr uintptr_t ObjectTag = 0xA;
constexpr uintptr_t ContextTag = 0xD;

} // namespace

GdiTable::GdiTable() {
    Live().push_back(this);
    // The order is the StockObject numbering: five solid brushes, the null brush, the white, black
    // and null pens, then the system colours from entry 9. Moving one changes what
    // StockGraphicsObject and SystemColourBrush return.
    const ColorRef stockColours[] = {MakeRgb(255, 255, 255), MakeRgb(192, 192, 192),
                                     MakeRgb(128, 128, 128), MakeRgb(64, 64, 64), MakeRgb(0, 0, 0)};
    for (ColorRef c : stockColours)
        stock_.push_back(NewObject(GdiObject{GdiObject::Kind::Brush, c, false, true, 0}));
    stock_.push_back(NewObject(GdiObject{GdiObject::Kind::Brush, 0, true, true, 0}));
    stock_.push_back(
        NewObject(GdiObject{GdiObject::Kind::Pen, MakeRgb(255, 255, 255), false, true, 0}));
    stock_.push_back(NewObject(GdiObject{GdiObject::Kind::Pen, MakeRgb(0, 0, 0), false, true, 0}));
    stock_.push_back(NewObject(GdiObject{GdiObject::Kind::Pen, 0, true, true, 0}));
    for (int i = 0; i < SysColour::Count; ++i)
        stock_.push_back(
            NewObject(GdiObject{GdiObject::Kind::Brush, SystemColour(i), false, true, 0}));
}

GdiTable::~GdiTable() {
    auto& live = Live();
    // Destroying the current table makes the next older one current; destroying another leaves the
    // current one in place.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

GdiTable* GdiTable::Current() {
    return Live().empty() ? nullptr : Live().back();
}

void GdiTable::MakeCurrent() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    live.push_back(this);
}

GraphicsObject GdiTable::NewObject(const GdiObject& object) {
    uint32_t index;
    // Freed slots are reused, last freed first, with the generation that FreeObject raised; the
    // size limit applies to new slots alone.
    if (!freeObjects_.empty()) {
        index = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        if (objects_.size() >= MaxObjects)
            return nullptr;
        index = static_cast<uint32_t>(objects_.size());
        objects_.emplace_back();
    }
    ObjectSlot& slot = objects_[index];
    slot.used = true;
    slot.object = object;
    return reinterpret_cast<GraphicsObject>(EncodeTagged(slot.generation, index, ObjectTag));
}

GdiObject* GdiTable::FindObject(GraphicsObject object) {
    uint32_t generation, index;
    if (!DecodeTagged(reinterpret_cast<uintptr_t>(object), ObjectTag, &generation, &index))
        return nullptr;
    // The generation test turns away a handle from before the slot was reused; the used flag
    // covers slots that are free now.
    if (index >= objects_.size() || !objects_[index].used ||
        objects_[index].generation != generation)
        return nullptr;
    return &objects_[index].object;
}

bool GdiTable::FreeObject(GraphicsObject object) {
    uint32_t generation, index;
    // The lookup comes first so that a handle freed twice fails here and its slot is not put on
    // the free list twice.
    if (!FindObject(object) ||
        !DecodeTagged(reinterpret_cast<uintptr_t>(object), ObjectTag, &generation, &index))
        return false;
    objects_[index].used = false;
    ++objects_[index].generation;
    freeObjects_.push_back(index);
    return true;
}

GraphicsObject GdiTable::Stock(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= stock_.size())
        return nullptr;
    return stock_[index];
}

PaintContext GdiTable::NewDeviceContext(std::unique_ptr<DeviceContext> context) {
    size_t index = 0;
    while (index < contexts_.size() && contexts_[index].context)
        ++index;
    if (index == contexts_.size()) {
        if (contexts_.size() >= MaxContexts)
            return nullptr;
        contexts_.emplace_back();
    }
    ContextSlot& slot = contexts_[index];
    // These counts stop DeleteGraphicsObject from freeing what the new context has selected;
    // FreeDeviceContext takes them back.
    if (GdiObject* b = FindObject(context->brush))
        ++b->selected;
    if (GdiObject* p = FindObject(context->pen))
        ++p->selected;
    slot.context = std::move(context);
    return reinterpret_cast<PaintContext>(
        EncodeTagged(slot.generation, static_cast<uint32_t>(index), ContextTag));
}

DeviceContext* GdiTable::FindDeviceContext(PaintContext dc) const {
    uint32_t generation, index;
    if (!DecodeTagged(reinterpret_cast<uintptr_t>(dc), ContextTag, &generation, &index))
        return nullptr;
    if (index >= contexts_.size() || contexts_[index].generation != generation)
        return nullptr;
    return contexts_[index].context.get();
}

void GdiTable::FreeDeviceContext(PaintContext dc) {
    DeviceContext* context = FindDeviceContext(dc);
    if (!context)
        return;
    // The counts drop before the reset below, as the handles are read from the context.
    // SelectGraphicsObject moves the counts along with the selection, so they belong to the
    // objects selected now.
    if (GdiObject* b = FindObject(context->brush))
        --b->selected;
    if (GdiObject* p = FindObject(context->pen))
        --p->selected;
    uint32_t generation, index;
    DecodeTagged(reinterpret_cast<uintptr_t>(dc), ContextTag, &generation, &index);
    contexts_[index].context.reset();
    ++contexts_[index].generation;
}

} // namespace platform
