/*
 * Holds files and folders through flock on open descriptors, so closing a descriptor drops its
 * lock. FileHold tries for a shared lock and records the file's stamp, mode and resolved path,
 * which later checks compare with what the path leads to. ExclusiveFileHold reports at once who
 * stands in its way, while FolderHold waits its turn.
 */
#include "platform/system/file_hold.h"

#include "platform/system/link_path.h"
#include "platform/system/native_text.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

FileStamp StampOf(const struct stat& info) {
    FileStamp stamp;
    stamp.device = static_cast<uint64_t>(info.st_dev);
    stamp.inode = static_cast<uint64_t>(info.st_ino);
    stamp.size = static_cast<int64_t>(info.st_size);
    stamp.changedSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
    stamp.changedNanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
    return stamp;
}

} // namespace

FileHold::~FileHold() {
    Release();
}

bool FileHold::Take(const char16_t* path) {
    Release();
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer; the regular-file test
    // below then turns it away.
    int fd = ::open(NativeFromText(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // A refused lock does not fail Take: shared_ remembers it, and ChangedOnDisk asks again later.
    shared_ = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    fd_ = fd;
    mode_ = static_cast<unsigned>(info.st_mode & 07777);
    stamp_ = StampOf(info);
    resolved_ = NativeFromText(path);
    bool throughLink = false;
    if (FollowLinks(resolved_, throughLink) != LinkWalk::Resolved)
        resolved_.clear();
    return true;
}

void FileHold::TakeAbsent() {
    Release();
    absent_ = true;
}

void FileHold::Release() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    absent_ = false;
}

bool FileHold::ChangedOnDisk(const char16_t* path) const {
    if (absent_) {
        struct stat info;
        // lstat does not follow links, so even a link that leads nowhere counts as something that
        // appeared.
        return ::lstat(NativeFromText(path).c_str(), &info) == 0;
    }
    if (fd_ < 0)
        return false;
    std::string now = NativeFromText(path);
    bool throughLink = false;
    // If the links could not be followed in Take, resolved_ is empty and this reports a change.
    if (FollowLinks(now, throughLink) != LinkWalk::Resolved || now != resolved_)
        return true;
    struct stat info;
    if (::lstat(now.c_str(), &info) != 0)
        return false;
    if (!(StampOf(info) == stamp_))
        return true;
    // Without the shared lock a tool may have held the file when it was taken, and may be
    // writing its replacement still; one that holds it now says so.
    if (shared_)
        return false;
    if (::flock(fd_, LOCK_SH | LOCK_NB) != 0)
        return true;
    ::flock(fd_, LOCK_UN);
    return false;
}

unsigned FileHold::ModeNow(const char16_t* path) const {
    struct stat info;
    if (fd_ < 0 || ::stat(NativeFromText(path).c_str(), &info) != 0)
        return Mode();
    // Bits are only ever lost: taken as 0644, a file now 0600 gives 0600, and one now 0664 still
    // gives 0644.
    return mode_ & static_cast<unsigned>(info.st_mode & 07777);
}

ExclusiveFileHold::~ExclusiveFileHold() {
    if (fd_ >= 0)
        ::close(fd_);
}

ExclusiveHold ExclusiveFileHold::Take(const char* path) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return ExclusiveHold::NoFile;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ExclusiveHold held = ExclusiveHold::NoFile;
        // A program holds the file shared, a tool exclusively: a shared lock tells them apart.
        if (errno == EWOULDBLOCK)
            held =
                ::flock(fd, LOCK_SH | LOCK_NB) == 0 ? ExclusiveHold::Busy : ExclusiveHold::Writing;
        ::close(fd);
        return held;
    }
    // The earlier hold goes only after the new lock is won, so a failed Take leaves it in place.
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
    return ExclusiveHold::Taken;
}

FolderHold::~FolderHold() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool FolderHold::Take(const char* path) {
    const int fd =
        ::open(FolderOfPath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    int locked;
    // A signal can interrupt the blocking flock; only that case is tried again, any other error
    // gives up.
    do {
        locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(fd);
        return false;
    }
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
    return true;
}

} // namespace platform
