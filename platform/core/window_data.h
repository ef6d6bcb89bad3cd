#pragma once
// State that a window's own code keeps with the window and that the window system destroys
// with it (a control's state struct, a dialog's bookkeeping).

namespace platform {

struct WindowData {
    virtual ~WindowData() = default;
};

} // namespace platform
