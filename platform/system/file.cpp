/*
 * Carries out the file services with POSIX calls on descriptors, which a FileHandle holds as plain
 * numbers. Paths go through NativeFromText on their way to the system. Creating, opening, reading,
 * writing and syncing first ask FileFaultDue and report failure without a system call when a fault
 * is due. Reads and writes that a signal interrupts are repeated.
 */
#include "platform/system/file.h"

#include "platform/system/file_faults.h"
#include "platform/system/native_text.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

int Fd(FileHandle file) {
    return static_cast<int>(file);
}

} // namespace

FileHandle CreateFileForWriting(const char16_t* path) {
    if (FileFaultDue(FileOperation::Create))
        return InvalidFile;
    // O_CLOEXEC keeps the descriptor out of programs started by exec; the process's umask takes
    // its bits away from 0666.
    int fd = ::open(NativeFromText(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd < 0 ? InvalidFile : FileHandle{fd};
}

FileHandle OpenFileForReading(const char16_t* path) {
    if (FileFaultDue(FileOperation::Open))
        return InvalidFile;
    int fd = ::open(NativeFromText(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return InvalidFile;
    struct stat info;
    // The system opens a folder for reading without complaint, and only a later read would fail,
    // so folders are turned away here.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        errno = error;
        return InvalidFile;
    }
    return FileHandle{fd};
}

bool ReadFile(FileHandle file, void* buffer, size_t bytes, size_t* done) {
    *done = 0;
    if (FileFaultDue(FileOperation::Read))
        return false;
    while (true) {
        // One successful read is enough, even if it delivers less than asked, as a pipe may;
        // callers go on until done is 0.
        ssize_t got = ::read(Fd(file), buffer, bytes);
        if (got >= 0) {
            *done = static_cast<size_t>(got);
            return true;
        }
        if (errno != EINTR)
            return false;
    }
}

bool WriteFile(FileHandle file, const void* buffer, size_t bytes) {
    if (FileFaultDue(FileOperation::Write))
        return false;
    auto* at = static_cast<const uint8_t*>(buffer);
    while (bytes > 0) {
        // The system may take only part: if 60 of 100 bytes are taken, the next turn offers the
        // remaining 40. After a failure, the parts already taken stay in the file.
        ssize_t put = ::write(Fd(file), at, bytes);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += put;
        bytes -= static_cast<size_t>(put);
    }
    return true;
}

bool WriteFileAt(FileHandle file, int64_t offset, const void* buffer, size_t bytes) {
    if (FileFaultDue(FileOperation::Write))
        return false;
    auto* at = static_cast<const uint8_t*>(buffer);
    while (bytes > 0) {
        ssize_t put = ::pwrite(Fd(file), at, bytes, static_cast<off_t>(offset));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += put;
        // pwrite does not move the file's position, so offset has to advance together with at for
        // the rest to land behind the part already written.
        offset += put;
        bytes -= static_cast<size_t>(put);
    }
    return true;
}

bool ReadFileAt(FileHandle file, int64_t offset, void* buffer, size_t bytes, size_t* done) {
    *done = 0;
    if (FileFaultDue(FileOperation::Read))
        return false;
    auto* at = static_cast<uint8_t*>(buffer);
    while (*done < bytes) {
        ssize_t got = ::pread(Fd(file), at + *done, bytes - *done, static_cast<off_t>(offset));
        // The end of the file is a success with done below bytes. On an error, done still tells
        // how much arrived before it.
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        *done += static_cast<size_t>(got);
        offset += got;
    }
    return true;
}

bool WritePosition(FileHandle file, int64_t& position) {
    // Appending files put every write at their end, whatever place it names.
    int flags = ::fcntl(Fd(file), F_GETFL);
    off_t at = ::lseek(Fd(file), 0, SEEK_CUR);
    if (flags < 0 || (flags & O_APPEND) != 0 || at < 0)
        return false;
    position = at;
    return true;
}

bool TruncateFile(FileHandle file, int64_t size) {
    // ftruncate leaves the position alone. After a cut from 100 to 40 bytes it could still be 100,
    // and the next write would leave a gap of zeros, so it is moved to 40.
    return ::ftruncate(Fd(file), static_cast<off_t>(size)) == 0 &&
           ::lseek(Fd(file), static_cast<off_t>(size), SEEK_SET) >= 0;
}

FileHandle StandardOutputFile() {
    return FileHandle{STDOUT_FILENO};
}

bool FileSize(FileHandle file, int64_t* size) {
    struct stat info;
    if (::fstat(Fd(file), &info) != 0)
        return false;
    *size = static_cast<int64_t>(info.st_size);
    return true;
}

bool SeekFile(FileHandle file, int64_t distance) {
    return ::lseek(Fd(file), static_cast<off_t>(distance), SEEK_CUR) >= 0;
}

bool SyncFile(FileHandle file) {
    if (FileFaultDue(FileOperation::Sync))
        return false;
    return ::fsync(Fd(file)) == 0;
}

bool RewindFile(FileHandle file) {
    return ::lseek(Fd(file), 0, SEEK_SET) == 0;
}

bool CloseFile(FileHandle file) {
    // An interrupted close is not repeated: Linux has released the number by then, and another
    // thread may already have it for a new file.
    return file != InvalidFile && ::close(Fd(file)) == 0;
}

bool RemoveFile(const char16_t* path) {
    return ::unlink(NativeFromText(path).c_str()) == 0;
}

bool FileExists(const char16_t* path) {
    struct stat info;
    // False also covers a name that cannot be looked up, for instance in a folder without search
    // permission.
    return ::lstat(NativeFromText(path).c_str(), &info) == 0;
}

bool ReadWholeFile(const char16_t* path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    FileHandle file = OpenFileForReading(path);
    if (file == InvalidFile)
        return false;
    struct stat info;
    // The size only saves reallocations. Where it is 0 or unknown, as for many files in /proc, the
    // loop below starts with chunk and reads to the end all the same.
    if (::fstat(Fd(file), &info) == 0 && info.st_size > 0)
        bytes.reserve(static_cast<size_t>(info.st_size));
    bool ok = true;
    size_t chunk = 1 << 16;
    while (true) {
        size_t used = bytes.size();
        // If exactly 1000 bytes were reserved for a file of 1000, the first turn reads them all;
        // the second finds no spare room, adds 65536 bytes, reads 0 and ends the loop.
        size_t want = bytes.capacity() > used ? bytes.capacity() - used : chunk;
        bytes.resize(used + want);
        size_t done = 0;
        if (!ReadFile(file, bytes.data() + used, want, &done)) {
            // Takes off the room added for the failed read, so bytes keeps just what was read
            // before it.
            bytes.resize(used);
            ok = false;
            break;
        }
        bytes.resize(used + done);
        if (done == 0)
            break;
    }
    CloseFile(file);
    return ok;
}

} // namespace platform
