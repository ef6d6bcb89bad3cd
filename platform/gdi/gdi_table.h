#pragma once
// The drawing objects and device contexts of one window system (platform-internal). The window
// system owns one table; the drawing calls work on the current one (the most recently created
// that still exists), as the window calls work on the current window system.

#include "platform/base/handle.h"
#include "platform/gdi/colour.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class DeviceContext;
class DrawTarget;

struct GdiObject {
    enum class Kind : uint8_t { Brush, Pen };
    Kind kind = Kind::Brush;
    ColorRef colour = 0;
    bool null = false;  // the null brush or pen: draws nothing
    bool stock = false; // never deleted
    int selected = 0;   // contexts that hold it
};

class GdiTable {
public:
    GdiTable();
    ~GdiTable();
    GdiTable(const GdiTable&) = delete;
    GdiTable& operator=(const GdiTable&) = delete;

    static GdiTable* Current();
    // Makes this table the current one again (a window system that is going away).
    void MakeCurrent();

    GraphicsObject NewObject(const GdiObject& object);
    GdiObject* FindObject(GraphicsObject object);
    bool FreeObject(GraphicsObject object);
    GraphicsObject Stock(int index) const;

    // Where the window system draws; set by it (the cell grid or a front end's pixels).
    DrawTarget* target = nullptr;

    PaintContext NewDeviceContext(std::unique_ptr<DeviceContext> context);
    DeviceContext* FindDeviceContext(PaintContext dc) const;
    void FreeDeviceContext(PaintContext dc);

private:
    struct ObjectSlot {
        uint32_t generation = 1;
        bool used = false;
        GdiObject object;
    };
    struct ContextSlot {
        uint32_t generation = 1;
        std::unique_ptr<DeviceContext> context;
    };

    std::vector<ObjectSlot> objects_;
    std::vector<uint32_t> freeObjects_;
    std::vector<GraphicsObject> stock_;
    std::vector<ContextSlot> contexts_;
};

} // namespace platform
