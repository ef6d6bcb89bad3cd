#include "platform/system/file_hold.h"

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
    int fd = ::open(NativeFromText(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::flock(fd, LOCK_SH | LOCK_NB);
    fd_ = fd;
    stamp_ = StampOf(info);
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
    struct stat info;
    if (absent_)
        return ::lstat(NativeFromText(path).c_str(), &info) == 0;
    if (fd_ < 0 || ::stat(NativeFromText(path).c_str(), &info) != 0)
        return false;
    return !(StampOf(info) == stamp_);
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
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? ExclusiveHold::Busy : ExclusiveHold::NoFile;
    }
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
    return ExclusiveHold::Taken;
}

} // namespace platform
