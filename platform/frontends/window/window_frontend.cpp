#include "platform/frontends/window/window_frontend.h"

#include "platform/fonts/font_engine.h"
#include "platform/frontends/end_requests.h"
#include "platform/frontends/window/display_loss.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

bool g_open = false;

std::string ClipboardText() {
    if (!SDL_HasClipboardText())
        return {};
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

// The drivers that show a window on a desktop. Another one (the console's display driver, say)
// is taken only when the user names it in SDL_VIDEODRIVER.
bool DesktopDriver(std::string_view driver) {
    return driver == "x11" || driver == "wayland";
}

} // namespace

// The video driver opens a desktop bus connection (for input methods) whose read buffer the
// bus library keeps after SDL has closed it, and fontconfig keeps a few bytes of its
// configuration for the process: the sanitizer builds' leak checker is told so, instead of
// failing every windowed run at its end. Weak, so that another part of a program
// that needs suppressions of its own can define them (and must name this one too).
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libfontconfig.so\n";
}
extern "C" __attribute__((weak)) const char* __lsan_default_options() {
    return "print_suppressions=0";
}

WindowFrontend::WindowFrontend() : input_(ClipboardText) {
    // The window system lays out at twice the device's size until the window says otherwise.
    fit_ = FitScreen(DefaultWidth, DefaultHeight);
    pointer_.fit = fit_;
    surface_.Resize(fit_.width, fit_.height, fit_.scale);
}

std::unique_ptr<WindowFrontend> WindowFrontend::Open(std::string& error) {
    if (g_open) {
        error = "the window is already open";
        return nullptr;
    }
    std::unique_ptr<WindowFrontend> frontend(new WindowFrontend());
    if (!frontend->Start(error))
        return nullptr;
    return frontend;
}

bool WindowFrontend::Start(std::string& error) {
    // The termination signals are the front end's own, handled as the terminal's are.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The close button is the program's to answer (it may stay); no quit event follows it.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Long compositions of an input method (a sentence of Chinese) arrive whole.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // The window's own surface is uploaded as it is, without a GPU renderer behind it: that
    // works on any display (a virtual one without a GPU too) and starts faster.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!driver || ((!asked || !*asked) && !DesktopDriver(driver))) {
        error = "cannot open a window: no desktop display answers (DISPLAY, WAYLAND_DISPLAY)";
        return false;
    }
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return false;
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    EndRequests::Arm(wakeWrite_);
    text_ = MakeFontEngine();
    g_open = true;
    return true;
}

WindowFrontend::~WindowFrontend() {
    // Without its display SDL cannot end cleanly: the process ends soon anyway.
    if (DisplayLost()) {
        window_ = nullptr;
        videoStarted_ = false;
    }
    if (window_) {
        SDL_StopTextInput();
        SDL_DestroyWindow(window_);
    }
    StopWaker();
    StopWakingOnDisplayLoss();
    if (g_open) {
        EndRequests::Disarm();
        g_open = false;
    }
    if (wakeRead_ >= 0)
        close(wakeRead_);
    if (wakeWrite_ >= 0)
        close(wakeWrite_);
    if (videoStarted_)
        SDL_Quit();
}

bool WindowFrontend::EnsureWindow() {
    if (window_)
        return true;
    if (!error_.empty())
        return false; // tried once; the run ends as without input
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               DefaultWidth, DefaultHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    WatchForDisplayLoss(window_, wakeWrite_);
    displayFd_ = DisplayConnection(window_);
    // Below the device's own size the screen's text cannot be read.
    SDL_SetWindowMinimumSize(window_, DeviceWidth, DeviceHeight);
    SDL_StartTextInput();
    Refit();
    presenter_.ShowAllNext();
    Present();
    return true;
}

void WindowFrontend::Refit() {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target)
        return;
    int pointsWide = 0, pointsHigh = 0;
    SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
    pointer_.pixelsPerPoint = pointsWide > 0 ? static_cast<double>(target->w) / pointsWide : 1.0;
    const ScreenFit fit = FitScreen(target->w, target->h);
    pointer_.fit = fit;
    presenter_.ShowAllNext();
    if (fit == fit_)
        return;
    fit_ = fit;
    if (fit.width != surface_.Width() || fit.height != surface_.Height() ||
        fit.scale != surface_.Scale()) {
        surface_.Resize(fit.width, fit.height, fit.scale);
        InputEvent resized;
        resized.kind = InputEvent::Kind::Resize;
        resized.width = fit.width;
        resized.height = fit.height;
        queue_.push_back(resized);
    }
    UpdateTextInputPlace();
}

void WindowFrontend::Present() {
    if (!window_ || DisplayLost())
        return;
    presenter_.Present(window_, surface_, fit_, input_.Composition(), text_.get());
    composition_ = input_.Composition();
    surface_.ClearDamage();
    if (!(surface_.GetCaret() == caret_)) {
        caret_ = surface_.GetCaret();
        UpdateTextInputPlace();
    }
}

void WindowFrontend::UpdateTextInputPlace() {
    // The input method puts its candidate list beside the caret (in the window's points).
    const Rect caret = CaretRect(surface_, fit_);
    if (caret.Empty())
        return;
    const double ratio = pointer_.pixelsPerPoint > 0 ? pointer_.pixelsPerPoint : 1.0;
    SDL_Rect place{static_cast<int>(caret.left / ratio), static_cast<int>(caret.top / ratio),
                   static_cast<int>(caret.Width() / ratio) + 1,
                   static_cast<int>(caret.Height() / ratio)};
    SDL_SetTextInputRect(&place);
}

void WindowFrontend::Flush(CellGrid& grid) {
    ++flushes_;
    grid.ClearDirty();
    if (EnsureWindow())
        Present();
}

void WindowFrontend::FlushPixels(PixelSurface& surface) {
    ++flushes_;
    if (&surface != &surface_ || !EnsureWindow())
        return;
    Present();
}

void WindowFrontend::OfferClipboard(const std::string& text) {
    if (videoStarted_ && !DisplayLost())
        SDL_SetClipboardText(text.c_str());
}

void WindowFrontend::SetTitle(const std::string& title) {
    title_ = title.empty() ? std::string(Title) : title;
    if (window_ && !DisplayLost())
        SDL_SetWindowTitle(window_, title_.c_str());
}

void WindowFrontend::BringForward() {
    if (!window_ || DisplayLost())
        return;
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

void WindowFrontend::Handle(const SDL_Event& event) {
    if (wakerEvent_ != 0 && event.type == wakerEvent_) {
        wakerParked_ = true; // the loop looks at the pipe and the descriptor itself
        return;
    }
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Refit();
            Present();
            return;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            // The surface holds the whole screen: showing it again is the repaint.
            presenter_.ShowAllNext();
            Present();
            return;
        default:
            break;
        }
    }
    std::vector<InputEvent> mapped;
    // Taken from the desktop now: what the window showed is the last screen handed over.
    const uint32_t frame = input_.FrameOf(event, flushes_);
    input_.Map(event, pointer_, static_cast<uint16_t>(SDL_GetModState()), mapped);
    if (event.type == SDL_TEXTEDITING_EXT)
        SDL_free(event.editExt.text);
    for (InputEvent& e : mapped) {
        if (e.kind == InputEvent::Kind::End)
            ended_ = true;
        e.frame = frame;
        queue_.push_back(std::move(e));
    }
    // The composition shows at once: the window system draws nothing for it.
    if (input_.Composition() != composition_)
        Present();
}

bool WindowFrontend::StartWaker() {
    if (waker_.joinable())
        return true;
    wakerEvent_ = SDL_RegisterEvents(1);
    int control[2];
    if (wakerEvent_ == static_cast<uint32_t>(-1) || pipe2(control, O_CLOEXEC) != 0)
        return false;
    wakerRead_ = control[0];
    wakerWrite_ = control[1];
    wakerWatchFd_ = watchFd_;
    waker_ = std::thread([this] { RunWaker(); });
    return true;
}

void WindowFrontend::StopWaker() {
    if (waker_.joinable()) {
        const char quit = 'q';
        while (write(wakerWrite_, &quit, 1) < 0 && errno == EINTR) {
        }
        waker_.join();
    }
    if (wakerRead_ >= 0)
        close(wakerRead_);
    if (wakerWrite_ >= 0)
        close(wakerWrite_);
    wakerRead_ = wakerWrite_ = -1;
}

void WindowFrontend::RunWaker() {
    const int watch = wakerWatchFd_;
    for (;;) {
        pollfd fds[3] = {{wakerRead_, POLLIN, 0}, {wakeRead_, POLLIN, 0}, {watch, POLLIN, 0}};
        if (poll(fds, watch >= 0 ? 3 : 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        char command = 'g';
        if (!(fds[0].revents & POLLIN)) {
            // Readable until the loop drains it: one event, then wait to be let go again.
            SDL_Event event{};
            event.type = wakerEvent_;
            SDL_PushEvent(&event);
            command = 0;
        }
        while (command == 0 || (fds[0].revents & POLLIN)) {
            fds[0].revents = 0;
            const ssize_t n = read(wakerRead_, &command, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0 || command == 'q')
                return;
        }
    }
}

void WindowFrontend::RearmWaker() {
    if (!wakerParked_)
        return;
    wakerParked_ = false;
    const char again = 'g';
    while (write(wakerWrite_, &again, 1) < 0 && errno == EINTR) {
    }
}

bool WindowFrontend::DrainWake() {
    char drain[64];
    bool any = false;
    while (read(wakeRead_, drain, sizeof drain) > 0)
        any = true;
    return any;
}

bool WindowFrontend::NextEvent(InputEvent& event, bool wait) {
    for (;;) {
        if (!queue_.empty()) {
            event = std::move(queue_.front());
            queue_.pop_front();
            return true;
        }
        if (DisplayLost())
            ended_ = true;
        if (ended_ || EndRequests::Signal() != 0) {
            // The window was closed or the process was asked to end: the program ends as its
            // Exit would.
            event = InputEvent{};
            event.kind = InputEvent::Kind::End;
            return true;
        }
        // The window opens with the first screen shown, or when input is awaited: a look for
        // pending input while the program starts up has none to find.
        if (!window_ && !wait)
            return false;
        if (!EnsureWindow())
            return false;
        SDL_Event sdl;
        if (SDL_PollEvent(&sdl)) {
            Handle(sdl);
            continue;
        }
        DrainWake();
        if (EndRequests::Signal() != 0)
            continue;
        if (!wait)
            return false;
        pollfd fds[2] = {{wakeRead_, POLLIN, 0}, {watchFd_, POLLIN, 0}};
        const int ready = poll(fds, watchFd_ >= 0 ? 2 : 1, 0);
        if (ready > 0 && (fds[0].revents & POLLIN))
            continue;
        if (ready > 0 && watchFd_ >= 0 && (fds[1].revents & POLLIN)) {
            event = InputEvent{};
            event.kind = InputEvent::Kind::None;
            return true;
        }
        // On X11 one poll waits for the display's connection, the wake pipe and the watched
        // descriptor together: SDL has read and handled all the display sent (the poll above
        // found nothing), so the connection is readable exactly when something new comes.
        if (displayFd_ >= 0) {
            pollfd wait[3] = {
                {displayFd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}, {watchFd_, POLLIN, 0}};
            if (poll(wait, watchFd_ >= 0 ? 3 : 2, -1) < 0 && errno != EINTR)
                ended_ = true;
            continue;
        }
        // A watched descriptor named after the waker started is looked at in slices.
        if (!StartWaker() || wakerWatchFd_ != watchFd_) {
            if (SDL_WaitEventTimeout(&sdl, 15))
                Handle(sdl);
            continue;
        }
        RearmWaker();
        if (SDL_WaitEvent(&sdl))
            Handle(sdl);
    }
}

std::unique_ptr<Frontend> MakeWindowFrontend() {
    std::string error;
    return WindowFrontend::Open(error);
}

} // namespace platform
