#pragma once
// Whether a folder of documents changed since it was last read: the folder itself, its folders
// one level down, and in them the files whose names count. Through the kernel's change notices
// where it can (a descriptor to wait on), else by comparing the folders' modification times.

#include "platform/system/unique_fd.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class FolderWatch {
public:
    enum class Means { Notices, Times };
    // Times: never ask for notices (where the kernel offers none, and for tests).
    explicit FolderWatch(Means means = Means::Notices) : means_(means) {}

    // Starts over on folder (empty: the working folder) and on its folders one level down, as
    // ScanDocuments reads them; names matching patterns (MatchesPattern; empty: every name)
    // count. Call it before reading the folder, so that nothing that happens during the read is
    // missed.
    void Watch(std::u16string_view folder, std::u16string_view patterns);
    // Readable when notices are pending; -1 when the watch compares modification times (or
    // watches nothing).
    int FileDescriptor() const { return notices_.Get(); }
    enum class Change {
        None,   // nothing that counts
        Files,  // only files that count: TakeFiles names them
        Folder, // a folder came or went, the notices overflowed, or only times tell: read it all
    };
    // What changed since Watch (and since the last TakeFiles); reads the pending notices.
    // Without notices: Folder when a folder's modification time differs or a folder cannot be
    // looked at.
    Change Look();
    bool Changed() { return Look() != Change::None; }
    // The files that changed, relative to the folder ("name" or "folder/name"); forgets them.
    std::vector<std::string> TakeFiles();
    // False before the first Watch.
    bool Armed() const { return armed_; }

private:
    struct FolderTime {
        std::string path;
        int64_t seconds = 0;
        int64_t nanoseconds = 0;
    };
    void ReadNotices();
    bool Counts(std::string_view name) const;
    void NoteFile(int watch, std::string_view name);

    Means means_;
    UniqueFd notices_;
    int topWatch_ = -1;
    std::u16string patterns_;
    std::vector<FolderTime> times_; // the folder, then its folders one level down
    std::vector<std::pair<int, std::string>> subfolders_; // watch and name, one level down
    std::vector<std::string> files_;
    bool armed_ = false;
    bool folderChanged_ = false;
};

} // namespace platform
