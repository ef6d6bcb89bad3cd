#pragma once
// Descriptors that windows wait on besides the input (a folder's change notices, a request from
// another copy): when one becomes readable, its window is posted its message once the loop has
// nothing else to do. One descriptor stands for all of them, for a front end to wait on.

#include "platform/base/handle.h"

#include <cstdint>
#include <vector>

namespace platform {

class DescriptorWatch {
public:
    DescriptorWatch() = default;
    ~DescriptorWatch();
    DescriptorWatch(const DescriptorWatch&) = delete;
    DescriptorWatch& operator=(const DescriptorWatch&) = delete;

    // window gets message (wParam: fd) while fd is readable; a null window only wakes the
    // waiting front end. Watching fd again replaces its target. False when it cannot be added.
    bool Add(int fd, WindowHandle window, uint32_t message);
    void Remove(int fd);
    bool Empty() const { return watched_.empty(); }
    // Posts the message of every readable descriptor that has a window; true when any was posted.
    bool PostReady();
    // Readable whenever one of the descriptors is; -1 when it cannot be made.
    int FileDescriptor();

private:
    struct Watched {
        int fd;
        WindowHandle window;
        uint32_t message;
    };
    std::vector<Watched> watched_;
    int set_ = -1;
};

// The current window system's watch: see DescriptorWatch::Add and Remove.
bool WatchDescriptor(int fd, WindowHandle window, uint32_t message);
void StopWatchingDescriptor(int fd);

} // namespace platform
