#include "platform/system/save_journal.h"

#include "platform/system/file_faults.h"
#include "platform/system/native_text.h"
#include "platform/system/runtime_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

constexpr char Magic[8] = {'V', 'K', 'S', 'A', 'V', 'E', '1', '\n'};

struct Header {
    char magic[8];
    uint64_t device;
    uint64_t inode;
    int64_t bornSeconds; // 0 where the system does not tell it
    int64_t bornNanoseconds;
    uint64_t size;
};

bool WriteAllAt(int fd, const void* data, size_t size, off_t at) {
    auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        if (FileFaultDue(FileOperation::Write)) {
            errno = ENOSPC;
            return false;
        }
        const ssize_t put = ::pwrite(fd, bytes, size, at);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        size -= static_cast<size_t>(put);
        at += put;
    }
    return true;
}

// Copies [from, to) of source to the same place in target.
bool CopyRange(int source, off_t sourceStart, int target, off_t from, off_t to) {
    std::vector<uint8_t> chunk(size_t{1} << 20);
    for (off_t at = from; at < to;) {
        const size_t want = static_cast<size_t>(std::min<off_t>(to - at, off_t(chunk.size())));
        const ssize_t got = ::pread(source, chunk.data(), want, sourceStart + at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || !WriteAllAt(target, chunk.data(), static_cast<size_t>(got), at))
            return false;
        at += got;
    }
    return true;
}

bool MakeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    return PreparePrivateFolder(path, true);
}

// The folder of the journals; made when create is set, else empty when it is not there.
std::string JournalFolder(bool create) {
    std::string base;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/') {
        base = state;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            const struct passwd* user = ::getpwuid(::getuid());
            home = user != nullptr ? user->pw_dir : nullptr;
        }
        if (home == nullptr || home[0] != '/')
            return {};
        base = std::string(home) + "/.local/state";
    }
    const std::string folder = base + "/varnok/saving";
    if (!create)
        return PreparePrivateFolder(folder, false) ? folder : std::string();
    return MakeFolders(folder) ? folder : std::string();
}

// The header that names the file at path (relative to folder; "" with AT_EMPTY_PATH names
// folder itself, an open file); false when it cannot be looked at.
bool HeaderOf(int folder, const char* path, int flags, Header& header) {
    header = Header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    struct statx info {};
    if (::statx(folder, path, flags, STATX_INO | STATX_BTIME, &info) != 0)
        return false;
    header.device = ::makedev(info.stx_dev_major, info.stx_dev_minor);
    header.inode = info.stx_ino;
    if ((info.stx_mask & STATX_BTIME) != 0) {
        header.bornSeconds = info.stx_btime.tv_sec;
        header.bornNanoseconds = info.stx_btime.tv_nsec;
    }
    return true;
}

std::string JournalName(const Header& header) {
    return std::to_string(header.device) + "-" + std::to_string(header.inode);
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

InPlaceCopy CopyInPlace(int source, off_t start, off_t size, int target, off_t oldSize) {
    off_t head = size;
    if (size > oldSize) {
        bool allocated = false;
        if (FileFaultDue(FileOperation::Allocate))
            errno = EOPNOTSUPP;
        else
            allocated = ::fallocate(target, FALLOC_FL_KEEP_SIZE, 0, size) == 0;
        if (!allocated) {
            if (errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
                return InPlaceCopy::Untouched;
            // No way to claim room: the part beyond the old end claims it, written first.
            if (!CopyRange(source, start, target, oldSize, size)) {
                (void)::ftruncate(target, oldSize);
                return InPlaceCopy::Untouched;
            }
            head = oldSize;
        }
    }
    if (!CopyRange(source, start, target, 0, head) || ::ftruncate(target, size) != 0 ||
        FileFaultDue(FileOperation::Sync) || ::fsync(target) != 0)
        return InPlaceCopy::Torn;
    return InPlaceCopy::Done;
}

bool SaveJournal::Keep(int source, off_t size, int target) {
    Drop();
    const std::string folder = JournalFolder(true);
    Header header;
    if (folder.empty() || !HeaderOf(target, "", AT_EMPTY_PATH, header))
        return false;
    header.size = static_cast<uint64_t>(size);
    const std::string final = folder + "/" + JournalName(header);
    const std::string part = final + ".part";
    const int fd = ::open(part.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = WriteAllAt(fd, &header, sizeof header, 0);
    // Full storage stops the save here, before the file is touched.
    ok = ok &&
         CopyRange(source, -off_t(sizeof header), fd, sizeof header, off_t(sizeof header) + size);
    ok = ok && !FileFaultDue(FileOperation::Sync) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(part.c_str(), final.c_str()) == 0;
    if (!ok) {
        ::unlink(part.c_str());
        return false;
    }
    SyncFolder(folder);
    path_ = final;
    return true;
}

void SaveJournal::Drop() {
    if (path_.empty())
        return;
    ::unlink(path_.c_str());
    SyncFolder(path_.substr(0, path_.rfind('/')));
    path_.clear();
}

namespace {

// Finishes a save of the file at path that was cut off halfway, when a journal for it is
// there; false only when one is there and the file cannot be written from it, and the journal
// is then left open in kept, at its content.
bool FinishInterruptedSave(const char16_t* path, int& kept) {
    // Looked up by name first: most opens find no journal and write nothing.
    const std::string native = NativeFromText(path);
    const std::string folder = JournalFolder(false);
    Header expected;
    if (folder.empty() || !HeaderOf(AT_FDCWD, native.c_str(), 0, expected))
        return true;
    const std::string name = folder + "/" + JournalName(expected);
    // A journal that was being written when its save was cut off is of no use.
    ::unlink((name + ".part").c_str());
    const int journal = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (journal < 0)
        return true;
    bool ok = true;
    Header header{};
    struct stat info;
    const bool whole = ::pread(journal, &header, sizeof header, 0) == ssize_t(sizeof header) &&
                       std::memcmp(header.magic, Magic, sizeof Magic) == 0 &&
                       ::fstat(journal, &info) == 0 &&
                       uint64_t(info.st_size) == sizeof header + header.size;
    const bool same = header.device == expected.device && header.inode == expected.inode &&
                      header.bornSeconds == expected.bornSeconds &&
                      header.bornNanoseconds == expected.bornNanoseconds;
    if (whole && same) {
        const int target = ::open(native.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat old;
        ok = target >= 0 && ::fstat(target, &old) == 0 && S_ISREG(old.st_mode) &&
             CopyInPlace(journal, sizeof header, off_t(header.size), target, old.st_size) ==
                 InPlaceCopy::Done;
        if (target >= 0)
            ::close(target);
    }
    if (!ok && ::lseek(journal, sizeof header, SEEK_SET) >= 0) {
        kept = journal;
        return false;
    }
    ::close(journal);
    // A journal of another file (the inode used anew) or a broken one is dropped too.
    if (ok)
        ::unlink(name.c_str());
    return ok;
}

} // namespace

FileHandle OpenFinishingInterruptedSave(const char16_t* path) {
    // What the look for a journal met is no failure of the open.
    const int error = errno;
    int journal = -1;
    if (!FinishInterruptedSave(path, journal) && journal >= 0)
        return FileHandle{journal};
    errno = error;
    return OpenFileForReading(path);
}

} // namespace platform
