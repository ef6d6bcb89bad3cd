#pragma once
// Replacing a file so that a failure never destroys the old one: the new content goes into a
// temporary file in the same folder (unnamed where the file system offers that), reaches the
// storage, and is then renamed over the file (over the target of a symbolic link, so the link
// stays). Until Commit succeeds the old file is untouched; a failed or abandoned replacement
// leaves no temporary file, and a save also removes those that killed saves of the same file
// left behind.
//
// A file that this user could not write in place is never replaced. Where a rename would
// change more than the content (a file with further hard links, one owned by someone whom
// the new file cannot be given to, or one with an ACL or extended attribute that the new file
// cannot be given) or cannot be done (a folder this user may not write into),
// the whole new content is made in memory first and then written into the file itself; room
// for it is claimed before the first byte of the old content is overwritten.

#include "platform/system/file.h"

#include <string>

namespace platform {

class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Makes the place for the new content; false when the target may not or cannot be
    // replaced.
    bool Begin(const char16_t* target);
    // Where the new content goes, open for writing and reading; InvalidFile before Begin and
    // after Commit.
    FileHandle Handle() const { return file; }
    // Flushes the new content and puts it in the target's place.
    bool Commit();
    // Drops the new content; nothing happens to the target.
    void Abandon();

private:
    bool BeginTemporary(const std::string& folder, bool& folderRefused);
    bool CommitByRename();
    bool CommitInPlace();

    std::string targetPath;
    std::string tempPath; // a named temporary file, when the system offers no unnamed one
    bool unnamed = false; // the temporary file has no name until Commit gives it one
    bool inPlace = false; // the content waits in memory and is written into the target
    FileHandle file = InvalidFile;
};

} // namespace platform
