#pragma once
// Holding a file while a program has it open: a shared advisory lock that tools which replace
// the file test for, and the file's stamp (which file, its size, when it was last changed) to
// notice a change made on disk anyway.

#include <cstdint>
#include <string>

namespace platform {

struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t changedSeconds = 0;
    int64_t changedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

class FileHold {
public:
    FileHold() = default;
    ~FileHold();
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

    // Holds the file at path (releasing the one held before) and takes its stamp; false when
    // it cannot be opened. A tool that holds it just now does not stop this.
    bool Take(const char16_t* path);
    // Holds the place of a file that does not exist yet (releasing the one held before): a
    // file that appears there later counts as changed on disk.
    void TakeAbsent();
    void Release();
    bool Held() const { return fd_ >= 0; }
    // Whether the file now at path is not the one taken, as it was: another file (also where
    // a link at path now leads elsewhere, or is one that a save would not follow), changed
    // since, or being replaced by a tool just now. A file that is gone counts as unchanged:
    // replacing it loses nothing.
    bool ChangedOnDisk(const char16_t* path) const;
    // The permission bits the file had when it was taken; 0 when none is held.
    unsigned Mode() const { return fd_ >= 0 ? mode_ : 0; }
    // Those of them that the file now at path also has (all when nothing is there): access
    // taken away since, by the user or by whoever replaced the file, stays away.
    unsigned ModeNow(const char16_t* path) const;

private:
    int fd_ = -1;
    bool absent_ = false; // TakeAbsent: no file was there
    bool shared_ = false; // the shared lock was taken (no tool held the file then)
    unsigned mode_ = 0;
    std::string resolved_; // the path with its links followed, as a save would
    FileStamp stamp_;
};

enum class ExclusiveHold {
    Taken,   // nobody holds the file; it is held for this process until the object goes
    Busy,    // a program holds it open
    Writing, // another tool holds it while it replaces the file
    NoFile,  // nothing to hold: the file is missing or cannot be opened
};

// A tool's hold on a file it is about to replace, so that a program holding it is respected.
class ExclusiveFileHold {
public:
    ExclusiveFileHold() = default;
    ~ExclusiveFileHold();
    ExclusiveFileHold(const ExclusiveFileHold&) = delete;
    ExclusiveFileHold& operator=(const ExclusiveFileHold&) = delete;

    ExclusiveHold Take(const char* path);

private:
    int fd_ = -1;
};

// A tool's hold on the folder in which it is about to make a file: a second tool that asks for
// it waits until the first lets go (when the object goes), so that two tools making the same
// missing file one after the other see each other's file.
class FolderHold {
public:
    FolderHold() = default;
    ~FolderHold();
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;

    // Waits for and holds the folder of the file at path; false when it cannot be opened.
    bool Take(const char* path);

private:
    int fd_ = -1;
};

} // namespace platform
