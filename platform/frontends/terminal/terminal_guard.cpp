#include "platform/frontends/terminal/terminal_guard.h"

#include "platform/frontends/end_requests.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

// The quit signal and faults, caught only while the guard is armed; a quit signal ends at
// once. Hang-up, terminate and interrupt only request the end (EndRequests).
constexpr int EndSignals[] = {SIGQUIT};
constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t MaxRestore = 512;

struct GuardState {
    std::atomic<bool> armed{false};
    int inFd = -1;
    int outFd = -1;
    int resizeFd = -1;
    termios saved{};
    char restore[MaxRestore] = {};
    size_t restoreLength = 0;
    struct sigaction oldEnd[std::size(EndSignals)] = {};
    bool installedEnd[std::size(EndSignals)] = {};
    struct sigaction oldFault[std::size(FaultSignals)] = {};
    struct sigaction oldResize = {};
    std::terminate_handler oldTerminate = nullptr;
    bool atExitRegistered = false;
};

GuardState& State() {
    static GuardState state;
    return state;
}

void WriteAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
}

void OnResize(int) {
    int saved = errno;
    GuardState& s = State();
    if (s.resizeFd >= 0) {
        char byte = 'r';
        [[maybe_unused]] ssize_t n = write(s.resizeFd, &byte, 1);
    }
    errno = saved;
}

void OnEndSignal(int sig) {
    GuardState& s = State();
    TerminalGuard::RestoreNow();
    for (size_t i = 0; i < std::size(EndSignals); ++i)
        if (EndSignals[i] == sig)
            sigaction(sig, &s.oldEnd[i], nullptr);
    // Die of the same signal, so that the parent sees how the process ended.
    raise(sig);
}

void OnFault(int sig) {
    GuardState& s = State();
    TerminalGuard::RestoreNow();
    for (size_t i = 0; i < std::size(FaultSignals); ++i)
        if (FaultSignals[i] == sig)
            sigaction(sig, &s.oldFault[i], nullptr);
    // A fault happens again on return and reaches the earlier handler (a sanitizer's report,
    // or the default core dump); a raised abort is raised anew.
    if (sig == SIGABRT)
        raise(sig);
}

void OnTerminate() {
    TerminalGuard::RestoreNow();
    std::terminate_handler next = State().oldTerminate;
    if (next)
        next();
    std::abort();
}

void OnExit() {
    TerminalGuard::RestoreNow();
}

} // namespace

bool TerminalGuard::Arm(int inFd, int outFd, std::string_view restoreBytes, int resizeFd) {
    GuardState& s = State();
    if (tcgetattr(inFd, &s.saved) != 0)
        return false;
    s.inFd = inFd;
    s.outFd = outFd;
    s.resizeFd = resizeFd;
    SetRestoreBytes(restoreBytes);

    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(EndSignals); ++i) {
        sigaction(EndSignals[i], nullptr, &s.oldEnd[i]);
        // A signal the caller ignores (a hang-up under nohup) stays ignored.
        s.installedEnd[i] = s.oldEnd[i].sa_handler != SIG_IGN;
        action.sa_handler = OnEndSignal;
        action.sa_flags = 0;
        if (s.installedEnd[i])
            sigaction(EndSignals[i], &action, nullptr);
    }
    EndRequests::Arm(resizeFd);
    action.sa_handler = OnFault;
    action.sa_flags = SA_NODEFER;
    for (size_t i = 0; i < std::size(FaultSignals); ++i)
        sigaction(FaultSignals[i], &action, &s.oldFault[i]);
    action.sa_handler = OnResize;
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, &s.oldResize);

    s.oldTerminate = std::set_terminate(OnTerminate);
    if (!s.atExitRegistered) {
        std::atexit(OnExit);
        s.atExitRegistered = true;
    }
    s.armed = true;
    return true;
}

void TerminalGuard::SetRestoreBytes(std::string_view restoreBytes) {
    GuardState& s = State();
    size_t length = std::min(restoreBytes.size(), MaxRestore);
    // Not yet armed while the bytes change, so that a signal never sees half of them.
    bool wasArmed = s.armed.exchange(false);
    std::memcpy(s.restore, restoreBytes.data(), length);
    s.restoreLength = length;
    s.armed = wasArmed;
}

void TerminalGuard::Disarm() {
    GuardState& s = State();
    s.armed = false;
    for (size_t i = 0; i < std::size(EndSignals); ++i) {
        if (s.installedEnd[i])
            sigaction(EndSignals[i], &s.oldEnd[i], nullptr);
        s.installedEnd[i] = false;
    }
    for (size_t i = 0; i < std::size(FaultSignals); ++i)
        sigaction(FaultSignals[i], &s.oldFault[i], nullptr);
    sigaction(SIGWINCH, &s.oldResize, nullptr);
    EndRequests::Disarm();
    std::set_terminate(s.oldTerminate);
    s.resizeFd = -1;
}

int TerminalGuard::EndSignal() {
    return EndRequests::Signal();
}

void TerminalGuard::EndBySignal(int sig) {
    EndRequests::EndBySignal(sig);
}

void TerminalGuard::RestoreNow() {
    GuardState& s = State();
    if (!s.armed.exchange(false))
        return;
    WriteAll(s.outFd, s.restore, s.restoreLength);
    tcsetattr(s.inFd, TCSADRAIN, &s.saved);
}

} // namespace platform
