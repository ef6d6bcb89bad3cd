#pragma once
// Replacing a file so that a failure never destroys the old one: the new content goes into a
// temporary file in the same folder, reaches the storage, and is then renamed over the file
// (over the target of a symbolic link, so the link stays). Until Commit succeeds the old file
// is untouched; a failed or abandoned replacement removes the temporary file.

#include "platform/system/file.h"

#include <string>

namespace platform {

class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file beside target; false when it cannot be created.
    bool Begin(const char16_t* target);
    // The temporary file, open for writing and reading; InvalidFile before Begin and after
    // Commit.
    FileHandle Handle() const { return file; }
    // Flushes, closes and renames the temporary file over the target.
    bool Commit();
    // Closes and removes the temporary file; nothing happens to the target.
    void Abandon();

private:
    std::string targetPath;
    std::string tempPath;
    FileHandle file = InvalidFile;
};

} // namespace platform
