#include "platform/system/atomic_file.h"

#include "platform/system/file_faults.h"
#include "platform/system/link_path.h"
#include "platform/system/native_text.h"
#include "platform/system/save_journal.h"
#include "platform/system/temporary_names.h"
#include "platform/system/utf.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

bool SameFolder(const std::string& a, const std::string& b) {
    struct stat first;
    struct stat second;
    return ::stat(FolderOfPath(a).c_str(), &first) == 0 &&
           ::stat(FolderOfPath(b).c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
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

// Gives the new file every extended attribute of the old one: the access and default ACLs
// (system.posix_acl_*), user attributes, security labels. False when one cannot be kept, so
// that the file is written in place instead and keeps them all.
bool TakeOverAttributes(int fd, const std::string& old) {
    ssize_t length = ::listxattr(old.c_str(), nullptr, 0);
    if (length < 0)
        return errno == ENOTSUP; // a file system without them has none to keep
    std::vector<char> names(static_cast<size_t>(length));
    length = ::listxattr(old.c_str(), names.data(), names.size());
    if (length < 0)
        return false;
    std::vector<char> value;
    for (size_t at = 0; at < static_cast<size_t>(length);) {
        const char* name = names.data() + at;
        at += std::strlen(name) + 1;
        const ssize_t size = ::getxattr(old.c_str(), name, nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<size_t>(size));
        const ssize_t got = ::getxattr(old.c_str(), name, value.data(), value.size());
        if (got < 0 || ::fsetxattr(fd, name, value.data(), static_cast<size_t>(got), 0) != 0)
            return false;
    }
    return true;
}

unsigned long NextCounter() {
    static unsigned long counter = 0;
    return ++counter;
}

} // namespace

AtomicFile::~AtomicFile() {
    Abandon();
}

bool AtomicFile::Begin(const char16_t* target) {
    Abandon();
    LetWritesPastTheSizeLimitFail();
    targetPath = NativeFromText(target);
    const std::string named = targetPath;
    bool throughLink = false;
    if (targetPath.empty())
        return Refuse(ENOENT);
    switch (FollowLinks(targetPath, throughLink)) {
    case LinkWalk::Resolved:
        break;
    case LinkWalk::Refused:
        return Refuse(EACCES);
    case LinkWalk::Failed:
        return Refuse(ELOOP);
    }
    if (FileFaultDue(FileOperation::Create))
        return false;
    struct stat old;
    const bool exists = ::stat(targetPath.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return Refuse(EISDIR);
    if (exists && (!S_ISREG(old.st_mode) || !WritableInPlace(targetPath, old)))
        return Refuse(EACCES);
    // A link that leads nowhere makes no file outside the folder it stands in.
    if (!exists && throughLink && !SameFolder(named, targetPath))
        return Refuse(EACCES);
    const std::string folder = FolderOf(targetPath);
    RemoveStaleTemporaries(folder, NameOf(targetPath));

    // A rename would separate the other names of the file from the new content.
    if (!exists || old.st_nlink == 1) {
        bool folderRefused = false;
        if (BeginTemporary(folder, folderRefused)) {
            // After the mode: an access ACL sets the group bits anew.
            if (!exists ||
                (TakeOverOwnerAndMode(Fd(file), old) && TakeOverAttributes(Fd(file), targetPath)))
                return true;
            Abandon(); // the file would change hands or lose attributes: write it in place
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
    struct stat old;
    bool ok = ::fstat(fd, &old) == 0 && S_ISREG(old.st_mode);
    // The content is on the storage beside the file before a byte of the file changes: a save
    // cut off from here on is finished at the next open. Where it cannot be kept, or the room
    // for it cannot be claimed, the file is not touched.
    SaveJournal journal;
    ok = ok && journal.Keep(Fd(file), size, fd);
    if (ok) {
        switch (CopyInPlace(Fd(file), 0, size, fd, old.st_size)) {
        case InPlaceCopy::Done:
            journal.Drop();
            break;
        case InPlaceCopy::Untouched:
            journal.Drop();
            ok = false;
            break;
        case InPlaceCopy::Torn: {
            // Stopped halfway: once more at once; if that fails too the journal stays, for
            // the next open to finish the save.
            struct stat now;
            ok = ::fstat(fd, &now) == 0 &&
                 CopyInPlace(Fd(file), 0, size, fd, now.st_size) == InPlaceCopy::Done;
            if (ok)
                journal.Drop();
            break;
        }
        }
    }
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
