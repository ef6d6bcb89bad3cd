/*
 * Keeps a list of watched descriptors and mirrors it in an epoll set, which is made the first time
 * FileDescriptor is asked for it. Add and Remove change the list and, once it exists, the set as
 * well. The set only serves to wake a waiting front end; PostReady polls the list itself to learn
 * which windows are due a message.
 */
#include "platform/core/descriptor_watch.h"

#include "platform/core/message_loop.h"
#include "platform/core/window_system.h"

#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

DescriptorWatch::~DescriptorWatch() {
    if (set_ >= 0)
        ::close(set_);
}

int DescriptorWatch::FileDescriptor() {
    if (set_ < 0) {
        set_ = ::epoll_create1(EPOLL_CLOEXEC);
        if (set_ < 0)
            return -1;
        // Descriptors added before the set existed are only in the list, so they join the set now.
        for (const Watched& w : watched_) {
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.fd = w.fd;
            ::epoll_ctl(set_, EPOLL_CTL_ADD, w.fd, &event);
        }
    }
    return set_;
}

bool DescriptorWatch::Add(int fd, WindowHandle window, uint32_t message) {
    if (fd < 0)
        return false;
    // Dropping the old entry first keeps one entry per descriptor, and epoll would refuse to add
    // the same one twice.
    Remove(fd);
    if (set_ >= 0) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        if (::epoll_ctl(set_, EPOLL_CTL_ADD, fd, &event) != 0)
            return false;
    }
    watched_.push_back(Watched{fd, window, message});
    return true;
}

void DescriptorWatch::Remove(int fd) {
    const auto found = std::find_if(watched_.begin(), watched_.end(),
                                    [fd](const Watched& w) { return w.fd == fd; });
    if (found == watched_.end())
        return;
    if (set_ >= 0)
        ::epoll_ctl(set_, EPOLL_CTL_DEL, fd, nullptr);
    watched_.erase(found);
}

bool DescriptorWatch::PostReady() {
    std::vector<pollfd> fds;
    // Runs parallel to fds, so result i belongs to targets[i]; entries with a null window have
    // nobody to post to.
    std::vector<Watched> targets;
    for (const Watched& w : watched_)
        if (w.window != nullptr) {
            fds.push_back(pollfd{w.fd, POLLIN, 0});
            targets.push_back(w);
        }
    // A timeout of 0 makes this a check, not a wait.
    if (fds.empty() || ::poll(fds.data(), fds.size(), 0) <= 0)
        return false;
    bool posted = false;
    for (size_t i = 0; i < fds.size(); ++i)
        if (fds[i].revents & POLLIN)
            posted |= PostMessage(targets[i].window, targets[i].message,
                                  static_cast<WParam>(targets[i].fd), 0);
    return posted;
}

bool WatchDescriptor(int fd, WindowHandle window, uint32_t message) {
    WindowSystem* system = WindowSystem::Current();
    return system != nullptr && system->descriptors.Add(fd, window, message);
}

void StopWatchingDescriptor(int fd) {
    if (WindowSystem* system = WindowSystem::Current())
        system->descriptors.Remove(fd);
}

} // namespace platform
