#include "platform/frontends/window/display_loss.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <dlfcn.h>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<bool> g_displayLost{false};
std::atomic<int> g_wakeFd{-1};

// The wait for window events may spin inside SDL on the dead connection: the wake pipe ends it.
void MarkLost() {
    g_displayLost = true;
    const int fd = g_wakeFd;
    if (fd >= 0) {
        const char lost = 'x';
        [[maybe_unused]] const ssize_t written = write(fd, &lost, 1);
    }
}

int OnBrokenConnection(Display*) {
    MarkLost();
    return 0;
}

void OnDisplayLost(Display*, void*) {
    MarkLost();
}

// A protocol error that SDL did not expect (another program destroyed the window, say) would
// end the process in Xlib's default handler: it ends the program as the lost display does.
int OnProtocolError(Display*, XErrorEvent*) {
    MarkLost();
    return 0;
}

} // namespace

void WatchForDisplayLoss(SDL_Window* window, int wakeFd) {
    g_wakeFd = wakeFd;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // Xlib's own handlers end the process when its connection breaks; an exit handler
    // (libX11 1.7 and later) lets it live on. The library is the one SDL loaded, looked up
    // there; without the exit handler nothing is changed.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib)
        return;
    using SetExitHandler = void (*)(Display*, void (*)(Display*, void*), void*);
    using SetIOErrorHandler = int (*(*)(int (*)(Display*)))(Display*);
    using SetErrorHandler = int (*(*)(int (*)(Display*, XErrorEvent*)))(Display*, XErrorEvent*);
    void* setExit = dlsym(xlib, "XSetIOErrorExitHandler");
    void* setIOError = dlsym(xlib, "XSetIOErrorHandler");
    void* setError = dlsym(xlib, "XSetErrorHandler");
    if (setExit && setIOError && setError) {
        reinterpret_cast<SetIOErrorHandler>(setIOError)(OnBrokenConnection);
        reinterpret_cast<SetExitHandler>(setExit)(info.info.x11.display, OnDisplayLost, nullptr);
        reinterpret_cast<SetErrorHandler>(setError)(OnProtocolError);
    }
    dlclose(xlib);
}

void StopWakingOnDisplayLoss() {
    g_wakeFd = -1;
}

bool DisplayLost() {
    return g_displayLost;
}

} // namespace platform
