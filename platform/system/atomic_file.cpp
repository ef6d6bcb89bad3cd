#include "platform/system/atomic_file.h"

#include "platform/system/file_faults.h"
#include "platform/system/native_text.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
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
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return true;
        }
        std::string target(4096, '\0');
        ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size()) {
            return false;
        }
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

} // namespace

AtomicFile::~AtomicFile() {
    Abandon();
}

bool AtomicFile::Begin(const char16_t* target) {
    Abandon();
    targetPath = NativeFromText(target);
    if (targetPath.empty() || !ResolveLinks(targetPath) || FileFaultDue(FileOperation::Create)) {
        return false;
    }
    // A hidden name that does not end in the course extension, so no list shows it.
    std::string stem = FolderOf(targetPath) + "/." + NameOf(targetPath) + ".tmp-" +
                       std::to_string(static_cast<long>(::getpid())) + "-";
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = stem + std::to_string(++counter);
        // Readable too: a writer may look back at what it has written before it commits.
        int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // The new file keeps the permissions of the one it replaces.
            struct stat old;
            if (::stat(targetPath.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
                ::fchmod(fd, old.st_mode & 07777);
            }
            tempPath = candidate;
            file = FileHandle{fd};
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

bool AtomicFile::Commit() {
    if (file == InvalidFile) {
        return false;
    }
    bool ok = SyncFile(file);
    ok = CloseFile(file) && ok;
    file = InvalidFile;
    if (ok && !FileFaultDue(FileOperation::Rename)) {
        ok = ::rename(tempPath.c_str(), targetPath.c_str()) == 0;
    } else {
        ok = false;
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
        tempPath.clear();
        return false;
    }
    tempPath.clear();
    SyncFolder(FolderOf(targetPath));
    return true;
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
}

} // namespace platform
