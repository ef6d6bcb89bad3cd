#pragma once
// The window front end: the device's screen drawn in pixels in a desktop window. It owns the
// pixel surface that the window system draws into and the text engine that draws its text;
// the window itself is opened when the window system first shows something or waits for
// input, so that it appears with the first screen, and a copy that only hands over to a
// running one never shows a window.

#include "platform/frontends/frontend.h"
#include "platform/frontends/window/screen_fit.h"
#include "platform/frontends/window/window_input.h"
#include "platform/frontends/window/window_presenter.h"

#include <deque>
#include <memory>
#include <string>
#include <thread>

struct SDL_Window;

namespace platform {

class WindowFrontend : public Frontend {
public:
    // The window's title (until the program names what it shows) and its first size (twice
    // the device's screen).
    static constexpr const char* Title = "Varnok";
    static constexpr int DefaultWidth = 2 * DeviceWidth;
    static constexpr int DefaultHeight = 2 * DeviceHeight;

    // Connects to the desktop's display. Null, with the reason in error, when there is none.
    // Only one may be open at a time.
    static std::unique_ptr<WindowFrontend> Open(std::string& error);
    ~WindowFrontend() override;
    WindowFrontend(const WindowFrontend&) = delete;
    WindowFrontend& operator=(const WindowFrontend&) = delete;

    bool NextEvent(InputEvent& event, bool wait) override;
    // The cells are not shown here: only the pixels the window system drew since the last
    // flush are.
    void Flush(CellGrid& grid) override;
    // Puts the text on the desktop's clipboard.
    void OfferClipboard(const std::string& text) override;
    void SetTitle(const std::string& title) override;
    PixelSurface* Surface() override { return &surface_; }
    TextEngine* Text() override { return text_.get(); }
    void FlushPixels(PixelSurface& surface) override;

    // As TerminalFrontend::WatchDescriptor: while NextEvent waits, a readable fd ends the wait
    // with an event of kind None.
    void WatchDescriptor(int fd) { watchFd_ = fd; }
    // Raises the window above the desktop's other windows (a later copy asked for it).
    void BringForward();

    // Whether the window has been opened; why it could not be (empty while that has not
    // failed).
    bool Opened() const { return window_ != nullptr; }
    const std::string& Error() const { return error_; }
    // The screen's place in the window now, and the window (null until opened).
    const ScreenFit& Fit() const { return fit_; }
    SDL_Window* Window() const { return window_; }

private:
    WindowFrontend();
    bool Start(std::string& error);
    bool EnsureWindow();
    void Handle(const SDL_Event& event);
    // Fits the screen to the window's size now; a changed size resizes the surface and
    // queues a Resize event.
    void Refit();
    void Present();
    void UpdateTextInputPlace();
    bool DrainWake();
    // The waker: a thread blocked on the wake pipe and the watched descriptor that turns either
    // becoming readable into a window event, so that the wait for window events needs no
    // timeout (an idle window never wakes the processor).
    bool StartWaker();
    void StopWaker();
    void RunWaker();
    void RearmWaker();

    SDL_Window* window_ = nullptr;
    bool videoStarted_ = false;
    std::string error_;
    std::string title_ = Title;
    PixelSurface surface_;
    std::unique_ptr<TextEngine> text_;
    ScreenFit fit_;
    PointerPlace pointer_;
    WindowInput input_;
    WindowPresenter presenter_;
    std::deque<InputEvent> queue_;
    std::string composition_;   // the input method's composition as last shown
    PixelSurface::Caret caret_; // the caret as the input method was last told
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int watchFd_ = -1;
    bool ended_ = false;
    uint32_t flushes_ = 0; // Flush and FlushPixels calls, as the window system counts them
    std::thread waker_;
    int wakerRead_ = -1; // the waker's control pipe: 'g' looks again, 'q' ends it
    int wakerWrite_ = -1;
    uint32_t wakerEvent_ = 0;  // the event type it pushes
    bool wakerParked_ = false; // it pushed an event and waits for 'g'
    int wakerWatchFd_ = -1;    // the descriptor it watches besides the wake pipe
};

// Null when no window can be opened (no display).
std::unique_ptr<Frontend> MakeWindowFrontend();

} // namespace platform
