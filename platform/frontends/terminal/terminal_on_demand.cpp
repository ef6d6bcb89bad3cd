#include "platform/frontends/terminal/terminal_on_demand.h"

namespace platform {

bool TerminalOnDemand::Open() {
    if (terminal_)
        return true;
    if (!error_.empty())
        return false; // tried once; the run ends as without input
    terminal_ = TerminalFrontend::Open(error_);
    if (!terminal_) {
        // A non-empty error_ marks the failed try; left empty, the next call would try again.
        if (error_.empty())
            error_ = "cannot take over the terminal";
        return false;
    }
    terminal_->WatchDescriptor(watchFd_);
    return true;
}

bool TerminalOnDemand::NextEvent(InputEvent& event, bool wait) {
    return Open() && terminal_->NextEvent(event, wait);
}

void TerminalOnDemand::Flush(CellGrid& grid) {
    if (Open())
        terminal_->Flush(grid);
}

void TerminalOnDemand::OfferClipboard(const std::string& text) {
    if (terminal_) // a copy needs a shown screen: nothing to open for it
        terminal_->OfferClipboard(text);
}

void TerminalOnDemand::WatchDescriptor(int fd) {
    // Kept for Open, which can run afresh after Close.
    watchFd_ = fd;
    if (terminal_)
        terminal_->WatchDescriptor(fd);
}

} // namespace platform
