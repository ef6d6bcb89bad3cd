/*
 * Decides between window and terminal, and runs the program in a window whose ownership stays in
 * RunInWindow.
 */
#include "platform/entry/window_run.h"

#include "platform/entry/frontend_run.h"
#include "platform/frontends/window/window_frontend.h"

#include <cstdio>
#include <string>

namespace platform {

bool StartsInWindow(bool inputIsTerminal, bool outputIsTerminal, const char* display,
                    const char* waylandDisplay) {
    // A variable that is set but empty counts as no desktop. With DISPLAY=":0" and output sent to
    // a pipe the window is chosen; with both ends on a terminal it is not.
    const bool desktop = (display != nullptr && *display != '\0') ||
                         (waylandDisplay != nullptr && *waylandDisplay != '\0');
    return desktop && !(inputIsTerminal && outputIsTerminal);
}

int RunInWindow(ProgramRun run) {
    std::string error;
    std::unique_ptr<WindowFrontend> window = WindowFrontend::Open(error);
    if (!window) {
        std::fprintf(stderr, "varnok: %s\n", error.c_str());
        return 2;
    }
    RunFrontend front;
    front.frontend = window.get();
    WindowFrontend* shown = window.get();
    front.watch = [shown](int fd) { shown->WatchDescriptor(fd); };
    front.broughtForward = [shown] { shown->BringForward(); };
    front.opened = [shown] { return shown->Opened(); };
    front.error = [shown] { return shown->Error(); };
    // Closing destroys the window, so the callbacks that use shown must not be called afterwards.
    front.close = [&window] { window.reset(); };
    return RunOnFrontend(front, std::move(run));
}

} // namespace platform
