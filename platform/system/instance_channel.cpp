/*
 * Lets one process per name receive requests over a datagram socket while others send to it.
 * Listen takes a file lock first, then replaces the socket and records its device and inode; Poll
 * reads and checks datagrams and hands their titles to a callback; Close undoes Listen in reverse.
 * RequestForeground needs no object: it derives the same socket path from the name and sends one
 * datagram. Both sides apply the same title check.
 */
#include "platform/system/instance_channel.h"

#include "platform/system/runtime_folder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// A request is this prefix followed by the title's UTF-16 code units, little-endian.
constexpr std::string_view RequestPrefix = "come forward: ";
// 14 prefix bytes plus 2 * 255 title bytes give 524.
constexpr size_t MaxRequestSize = RequestPrefix.size() + 2 * InstanceChannel::MaxTitleLength;

bool ChannelPaths(const char16_t* name, std::string& socketPath, std::string& lockPath) {
    std::string folder;
    if (name == nullptr || !FindRuntimeFolder(folder))
        return false;
    const std::string base = folder + "/" + RuntimeFileName(name) + ".channel";
    socketPath = base;
    lockPath = base + ".lock";
    return true;
}

bool MakeAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    // Equality is refused too, because the terminating NUL needs a byte of sun_path.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool ValidTitle(std::u16string_view title) {
    return !title.empty() && title.size() <= InstanceChannel::MaxTitleLength &&
           title.find(u'\0') == std::u16string_view::npos;
}

} // namespace

bool InstanceChannel::Listen(const char16_t* name) {
    if (Listening())
        return false;
    std::string socketPath;
    std::string lockPath;
    sockaddr_un address{};
    if (!ChannelPaths(name, socketPath, lockPath) || !MakeAddress(socketPath, address))
        return false;
    UniqueFd owner(open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    // The lock is taken without waiting. Each early return below drops owner, and the lock with
    // it.
    if (!owner.Valid() || flock(owner.Get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    // Holding the lock, whatever socket is left at the path belongs to a listener that ended.
    struct stat info {};
    // bind fails on a path that exists, so an old socket must go first; anything that is not a
    // socket is left alone.
    if (lstat(socketPath.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode) || unlink(socketPath.c_str()) != 0)
            return false;
    }
    UniqueFd socketFd(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socketFd.Valid() ||
        bind(socketFd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return false;
    if (chmod(socketPath.c_str(), 0600) != 0 || lstat(socketPath.c_str(), &info) != 0) {
        unlink(socketPath.c_str());
        return false;
    }
    // The members change only after every step succeeded, so a failed Listen leaves the channel
    // not listening.
    owner_ = std::move(owner);
    socket_ = std::move(socketFd);
    path_ = socketPath;
    device_ = info.st_dev;
    inode_ = info.st_ino;
    return true;
}

void InstanceChannel::Close() {
    if (!Listening())
        return;
    // Remove the socket only while it is still ours, then give up the name.
    struct stat info {};
    // The lock is still held here; were it released earlier, a new listener could put its socket
    // at the path just before the unlink.
    if (lstat(path_.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_)
        unlink(path_.c_str());
    socket_.Reset();
    owner_.Reset();
    path_.clear();
}

int InstanceChannel::Poll(const ForegroundRequest& onRequest) {
    int delivered = 0;
    char buffer[MaxRequestSize + 1];
    // Malformed datagrams and interrupted reads use up passes too. Listening is checked again each
    // time because the callback may call Close.
    for (int i = 0; i < MaxRequestsPerPoll && Listening(); ++i) {
        // MSG_TRUNC makes recv report the datagram's real size, so an oversized one is seen.
        const ssize_t size = recv(socket_.Get(), buffer, sizeof(buffer), MSG_DONTWAIT | MSG_TRUNC);
        if (size < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        const auto length = static_cast<size_t>(size);
        // The length tests come before memcmp, so only received bytes are compared. A title of two
        // units makes 14 + 4 = 18 bytes.
        if (length > MaxRequestSize || length < RequestPrefix.size() ||
            (length - RequestPrefix.size()) % 2 != 0 ||
            std::memcmp(buffer, RequestPrefix.data(), RequestPrefix.size()) != 0)
            continue;
        std::u16string title;
        for (size_t at = RequestPrefix.size(); at < length; at += 2) {
            // Bytes 0x41 0x04 give 0x0441; without the uint8_t casts a byte above 0x7F could
            // sign-extend into the other half.
            title.push_back(static_cast<char16_t>(static_cast<uint8_t>(buffer[at]) |
                                                  (static_cast<uint8_t>(buffer[at + 1]) << 8)));
        }
        if (!ValidTitle(title))
            continue;
        ++delivered;
        if (onRequest)
            onRequest(title);
    }
    return delivered;
}

bool InstanceChannel::RequestForeground(const char16_t* name, const char16_t* title) {
    if (title == nullptr)
        return false;
    // Measure the title without reading past the longest one allowed.
    size_t titleLength = 0;
    // A longer title stops the count at 256, which ValidTitle then refuses.
    while (titleLength <= MaxTitleLength && title[titleLength] != u'\0')
        ++titleLength;
    const std::u16string_view titleView(title, titleLength);
    std::string socketPath;
    std::string lockPath;
    sockaddr_un address{};
    if (!ValidTitle(titleView) || !ChannelPaths(name, socketPath, lockPath) ||
        !MakeAddress(socketPath, address))
        return false;
    std::string request(RequestPrefix);
    for (char16_t c : titleView) {
        request.push_back(static_cast<char>(c & 0xFF));
        request.push_back(static_cast<char>(c >> 8));
    }
    UniqueFd socketFd(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socketFd.Valid())
        return false;
    // With no listener or a full queue sendto returns -1, which never equals the request's size.
    const ssize_t sent = sendto(socketFd.Get(), request.data(), request.size(), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    return sent == static_cast<ssize_t>(request.size());
}

} // namespace platform
