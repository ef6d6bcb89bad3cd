#pragma once
// A small request channel between copies of the program of the same user: the running copy
// listens; a later copy asks it to bring its top-level window of a given title forward. A
// datagram socket in the user's private runtime folder carries the requests; the listener reads
// them without blocking when its loop polls.

#include "platform/system/unique_fd.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The name under which a running copy's window system listens for requests about its
// top-level windows, so that a later copy can find it without knowing anything else.
inline constexpr char16_t TopLevelWindowsChannel[] = u"top-level-windows";

class InstanceChannel {
public:
    using ForegroundRequest = std::function<void(std::u16string_view title)>;

    // Longest title a request may carry; longer titles are refused on both sides.
    static constexpr size_t MaxTitleLength = 255;
    // Requests delivered by one Poll at most, so a flood cannot hold up the caller's loop.
    static constexpr int MaxRequestsPerPoll = 8;

    InstanceChannel() = default;
    ~InstanceChannel() { Close(); }
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // Becomes the one listener of that name for this user. False when another channel (of any
    // process) listens under the name, when this one already listens, or when the runtime
    // folder cannot be trusted or the socket cannot be made.
    bool Listen(const char16_t* name);
    // Stops listening and removes the socket; the name is free afterwards.
    void Close();
    bool Listening() const { return socket_.Valid(); }

    // Readable when requests wait; -1 while not listening. For the caller's poll().
    int FileDescriptor() const { return socket_.Get(); }

    // Delivers the waiting well-formed requests (at most MaxRequestsPerPoll) and drops
    // malformed ones, without blocking. Returns the number delivered.
    int Poll(const ForegroundRequest& onRequest);

    // Asks the listener of that name to bring its window with that title forward. True when
    // the request was handed to a listener; false when none listens, the title is empty, too
    // long or holds a NUL, or the listener's queue is full (the system queues about ten
    // requests). Never blocks.
    static bool RequestForeground(const char16_t* name, const char16_t* title);

private:
    UniqueFd owner_;  // lock that makes this channel the name's one listener
    UniqueFd socket_; // bound datagram socket
    std::string path_;
    uint64_t device_ = 0;
    uint64_t inode_ = 0;
};

} // namespace platform
