#pragma once
// The new content of a save that writes a file in place, kept in a private folder of the user
// until the file holds all of it: a save cut off halfway (a crash, a kill, a lost device) is
// finished from it when the file is next opened, so a file written in place is never left torn.
//
// The folder is $XDG_STATE_HOME/varnok/saving, else ~/.local/state/varnok/saving. A journal
// names the file by device and inode (a file of several names is one file) and also keeps the
// file's birth time where the system tells it, so that it never reaches a later file that
// happens to get the same inode.

#include "platform/system/file.h"

#include <string>
#include <sys/types.h>

namespace platform {

enum class InPlaceCopy {
    Done,      // the file holds the new content, on the storage
    Untouched, // not begun (no room could be claimed): the file is as it was
    Torn,      // stopped halfway: the file needs the journal
};

// Writes size bytes of source (from offset start) over the file open as target (of oldSize
// bytes): room for what
// grows is claimed first (fallocate, or else by writing the part beyond the old end first, so
// that full storage stops it before a byte of the old content is touched), then the rest is
// written, the file cut to size and flushed.
InPlaceCopy CopyInPlace(int source, off_t start, off_t size, int target, off_t oldSize);

class SaveJournal {
public:
    SaveJournal() = default;
    ~SaveJournal() = default;
    SaveJournal(const SaveJournal&) = delete;
    SaveJournal& operator=(const SaveJournal&) = delete;

    // Stores size bytes of source as the coming content of the file open as target; true when
    // the journal is whole and on the storage.
    bool Keep(int source, off_t size, int target);
    // Drops the journal once the file holds the content.
    void Drop();

private:
    std::string path_;
};

// Opens the file at path for reading once a save of it that was cut off halfway is finished.
// Where it cannot be finished now (full storage, a file no longer writable), the content that
// save was writing is opened instead, the newest the file was given, and its journal stays
// for a later open. InvalidFile when neither opens; the system's reason is then the open's.
FileHandle OpenFinishingInterruptedSave(const char16_t* path);

} // namespace platform
