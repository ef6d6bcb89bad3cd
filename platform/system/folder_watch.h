#pragma once
// Whether a folder of documents changed since it was last read: the folder itself, its folders
// one level down, and in them the files whose names count. Through the kernel's change notices
// where it can (a descriptor to wait on), else by comparing the folders' modification times.

#include "platform/system/unique_fd.h"

#include <cstdint>
#include <string>
#include <string_view>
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
    // True when something that counts changed since Watch; reads the pending notices. Without
    // notices: when a folder's modification time differs or a folder cannot be looked at.
    bool Changed();
    // False before the first Watch.
    bool Armed() const { return armed_; }

private:
    struct FolderTime {
        std::string path;
        int64_t seconds = 0;
        int64_t nanoseconds = 0;
    };
    bool ReadNotices();
    bool Counts(std::string_view name) const;

    Means means_;
    UniqueFd notices_;
    int topWatch_ = -1;
    std::u16string patterns_;
    std::vector<FolderTime> times_; // the folder, then its folders one level down
    bool armed_ = false;
    bool changed_ = false;
};

} // namespace platform
