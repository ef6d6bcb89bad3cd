#include "platform/system/atomic_file.h"

#include "platform/system/file_faults.h"
#include "platform/system/native_text.h"
#include "platform/system/temporary_names.h"
#include "platform/system/utf.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

int Fd(FileHandle file) {
    return static_cast<int>(file);
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links (also dangling ones) to the path that a rename must replace.
bool ResolveLinks(std::string& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::string target(4096, '\0');
        ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size())
            return false;
        target.resize(static_cast<size_t>(length));
        path = target[0] == '/' ? target : FolderOf(path) + "/" + target;
    }
    return false;
}

void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A write past the file-size limit must fail as one on full storage does; by default the
// system would end the whole process instead.
void LetWritesPastTheSizeLimitFail() {
    static const bool ignored = ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    (void)ignored;
}

// Whether this user could write the existing file in place. A file without any write
// permission is protected from everyone, the administrator too.
bool WritableInPlace(const std::string& path, const struct stat& info) {
    return (info.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Gives the new file the old one's owner, group and permissions; false when the owner cannot
// be kept (the group is kept where this user belongs to it).
bool TakeOverOwnerAndMode(int fd, const struct stat& old) {
    bool ownerKept = ::fchown(fd, old.st_uid, old.st_gid) == 0;
    if (!ownerKept) {
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        struct stat now;
        ownerKept = ::fstat(fd, &now) == 0 && now.st_uid == old.st_uid;
    }
    // After the owner: a change of owner clears the set-id bits.
    ::fchmod(fd, old.st_mode & 07777);
    return ownerKept;
}

// A refusal of this code's own, told as the system would tell it.
bool Refuse(int error) {
    errno = error;
    return false;
}

unsigned long NextCounter() {
    static unsigned long counter = 0;
    return ++counter;
}

bool WriteAllAt(int fd, const uint8_t* bytes, size_t size, off_t at) {
    while (size > 0) {
        ssize_t put = ::pwrite(fd, bytes, size, at);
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

} // namespace

AtomicFile::~AtomicFile() {
    Abandon();
}

bool AtomicFile::Begin(const char16_t* target) {
    Abandon();
    LetWritesPastTheSizeLimitFail();
    targetPath = NativeFromText(target);
    if (targetPath.empty())
        return Refuse(ENOENT);
    if (!ResolveLinks(targetPath))
        return Refuse(ELOOP);
    if (FileFaultDue(FileOperation::Create))
        return false;
    struct stat old;
    const bool exists = ::stat(targetPath.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return Refuse(EISDIR);
    if (exists && (!S_ISREG(old.st_mode) || !WritableInPlace(targetPath, old)))
        return Refuse(EACCES);
    const std::string folder = FolderOf(targetPath);
    RemoveStaleTemporaries(folder, NameOf(targetPath));

    // A rename would separate the other names of the file from the new content.
    if (!exists || old.st_nlink == 1) {
        bool folderRefused = false;
        if (BeginTemporary(folder, folderRefused)) {
            if (!exists || TakeOverOwnerAndMode(Fd(file), old))
                return true;
            Abandon(); // the file would change hands: write it in place instead
        } else if (!exists || !folderRefused) {
            return false;
        }
    }
    int fd = ::memfd_create("course", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    file = FileHandle{fd};
    inPlace = true;
    return true;
}

bool AtomicFile::BeginTemporary(const std::string& folder, bool& folderRefused) {
    // Readable too: a writer may look back at what it has written before it commits.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd >= 0) {
        unnamed = true;
    } else if (errno == EACCES || errno == EPERM) {
        folderRefused = true;
        return false;
    } else {
        // No unnamed files here: a hidden name that does not end in the course extension.
        const std::string name = NameOf(targetPath);
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            std::string candidate =
                folder + "/" + TemporaryName(name, static_cast<long>(::getpid()), NextCounter());
            fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                tempPath = candidate;
            } else if (errno != EEXIST) {
                folderRefused = errno == EACCES || errno == EPERM;
                return false;
            }
        }
        if (fd < 0)
            return false;
    }
    // Held until the file is renamed or removed: the sign that a save is still writing it.
    ::flock(fd, LOCK_EX | LOCK_NB);
    file = FileHandle{fd};
    return true;
}

bool AtomicFile::Commit() {
    if (file == InvalidFile)
        return false;
    bool ok = inPlace ? CommitInPlace() : CommitByRename();
    Abandon();
    return ok;
}

bool AtomicFile::CommitByRename() {
    if (!SyncFile(file))
        return false;
    const std::string folder = FolderOf(targetPath);
    if (unnamed) {
        // An unnamed file gets a name only now, to be renamed over the target at once.
        const std::string self = "/proc/self/fd/" + std::to_string(Fd(file));
        for (int attempt = 0; attempt < 100 && tempPath.empty(); ++attempt) {
            std::string candidate =
                folder + "/" +
                TemporaryName(NameOf(targetPath), static_cast<long>(::getpid()), NextCounter());
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) ==
                0)
                tempPath = candidate;
            else if (errno != EEXIST)
                return false;
        }
        if (tempPath.empty())
            return false;
    }
    if (FileFaultDue(FileOperation::Rename) || ::rename(tempPath.c_str(), targetPath.c_str()) != 0)
        return false; // Abandon removes the temporary name
    tempPath.clear();
    SyncFolder(folder);
    return true;
}

bool AtomicFile::CommitInPlace() {
    struct stat content;
    if (::fstat(Fd(file), &content) != 0)
        return false;
    const off_t size = content.st_size;
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(size) > limit.rlim_cur)
        return Refuse(EFBIG);
    int fd = ::open(targetPath.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Claim the room first: once the old content is being overwritten, full storage must not
    // stop the write halfway.
    struct stat old;
    bool ok = ::fstat(fd, &old) == 0 && S_ISREG(old.st_mode);
    if (ok && size > old.st_size && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0)
        ok = errno == EOPNOTSUPP || errno == ENOSYS;
    std::vector<uint8_t> chunk(size_t{1} << 20);
    for (off_t at = 0; ok && at < size;) {
        ssize_t got = ::pread(Fd(file), chunk.data(), chunk.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        ok = got > 0 && WriteAllAt(fd, chunk.data(), static_cast<size_t>(got), at);
        at += got;
    }
    ok = ok && ::ftruncate(fd, size) == 0;
    ok = ok && SyncFile(FileHandle{fd});
    ok = ::close(fd) == 0 && ok;
    return ok;
}

void AtomicFile::Abandon() {
    if (file != InvalidFile) {
        CloseFile(file);
        file = InvalidFile;
    }
    if (!tempPath.empty()) {
        ::unlink(tempPath.c_str());
        tempPath.clear();
    }
    unnamed = false;
    inPlace = false;
}

} // namespace platform
