#pragma once
// The terminal front end, taken over only when the window system first shows or reads
// something: a run that ends before that (a later copy that hands over to the running one)
// leaves the terminal exactly as it was.

#include "platform/frontends/terminal/terminal_frontend.h"

#include <memory>
#include <string>

namespace platform {

class TerminalOnDemand : public Frontend {
public:
    bool NextEvent(InputEvent& event, bool wait) override;
    void Flush(CellGrid& grid) override;
    void OfferClipboard(const std::string& text) override;
    int HiddenScreenRow() const override { return terminal_ ? terminal_->HiddenScreenRow() : -1; }

    // As TerminalFrontend::WatchDescriptor; kept until the terminal is taken over.
    void WatchDescriptor(int fd);

    bool Opened() const { return terminal_ != nullptr; }
    // Why the terminal could not be taken over; empty while that has not failed.
    const std::string& Error() const { return error_; }
    // Gives the terminal back now (when it was taken over).
    void Close() { terminal_.reset(); }

private:
    bool Open();

    std::unique_ptr<TerminalFrontend> terminal_;
    std::string error_;
    int watchFd_ = -1;
};

} // namespace platform
