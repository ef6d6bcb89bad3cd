/*
 * Records the first interrupt, terminate or hang-up signal and writes a byte to a descriptor to
 * wake whoever waits on it. Arm installs the handler and Disarm puts the earlier ones back; they
 * share one static state, since a handler is passed no context.
 */
#include "platform/frontends/end_requests.h"

#include <cerrno>
#include <csignal>
#include <iterator>
#include <unistd.h>

namespace platform {

namespace {

constexpr int RequestSignals[] = {SIGINT, SIGTERM, SIGHUP};

struct RequestState {
    volatile std::sig_atomic_t signal = 0;
    volatile int wakeFd = -1;
    struct sigaction old[std::size(RequestSignals)] = {};
    bool installed[std::size(RequestSignals)] = {};
};

RequestState& State() {
    static RequestState state;
    return state;
}

void OnEndRequest(int sig) {
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    RequestState& s = State();
    // The first request counts; a closing terminal often sends the hang-up twice.
    if (s.signal == 0)
        s.signal = sig;
    if (s.wakeFd >= 0) {
        char byte = 'e';
        [[maybe_unused]] ssize_t n = write(s.wakeFd, &byte, 1);
    }
    errno = saved;
}

} // namespace

void EndRequests::Arm(int wakeFd) {
    RequestState& s = State();
    s.signal = 0;
    s.wakeFd = wakeFd;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnEndRequest;
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(RequestSignals); ++i) {
        // A second Arm must not save our own handler as the old one, or Disarm would restore it.
        if (s.installed[i])
            continue;
        sigaction(RequestSignals[i], nullptr, &s.old[i]);
        // A signal that was ignored at the start, as under nohup, stays ignored.
        s.installed[i] = s.old[i].sa_handler != SIG_IGN;
        if (s.installed[i])
            sigaction(RequestSignals[i], &action, nullptr);
    }
}

void EndRequests::Disarm() {
    RequestState& s = State();
    for (size_t i = 0; i < std::size(RequestSignals); ++i) {
        if (s.installed[i])
            sigaction(RequestSignals[i], &s.old[i], nullptr);
        s.installed[i] = false;
    }
    // The recorded signal is kept, so Signal still answers after Disarm.
    s.wakeFd = -1;
}

int EndRequests::Signal() {
    return State().signal;
}

void EndRequests::EndBySignal(int sig) {
    if (sig == 0)
        return;
    // With the default action back and the signal unblocked, raise ends the process by that
    // signal, and its parent sees this in the wait status.
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
}

} // namespace platform
