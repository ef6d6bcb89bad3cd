#pragma once
// Reading folders for the document list and the save-file dialog.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DocumentInfo {
    std::u16string name;    // file name without its extension, for display
    std::u16string folder;  // subfolder it lies in, relative to the scanned folder; empty at top
    std::u16string path;    // full path, as the choice notification carries it: a byte of a
                            // name that is not UTF-8 is kept (see PathTextFromNative)
    std::string nativePath; // the same path as the file system's exact bytes, for opening
    int64_t modified = 0;   // last modification, seconds since 1970-01-01 UTC
    uint64_t size = 0;      // bytes
};

// Lists the regular files that match patterns (see MatchesPattern) in folder and in its
// folders one level down, sorted by name without regard to letter case, then by path. An empty
// folder means the working folder; a relative one is taken from there. Hidden entries (a
// leading '.') are left out, and folders reached through a symbolic link are not entered, so
// the scan stays inside the tree; a link to a file is listed. False when folder itself cannot
// be read; unreadable subfolders are skipped.
bool ScanDocuments(std::u16string_view folder, std::u16string_view patterns,
                   std::vector<DocumentInfo>& documents);

// The order ScanDocuments lists documents in.
bool DocumentBefore(const DocumentInfo& a, const DocumentInfo& b);

// The one file at relative ("name", or "folder/name" one level down) under folder, described as
// ScanDocuments would list it; path and nativePath are filled in any case. False when the scan
// would not list it (gone, not a regular file, hidden, not matching patterns, in a folder
// reached through a link).
bool DescribeDocument(std::u16string_view folder, std::string_view relative,
                      std::u16string_view patterns, DocumentInfo& document);

struct FolderEntry {
    std::u16string name;
    bool isFolder = false; // a folder, or a link to one
    bool exact = true;     // the name converts back to the file system's bytes
};

// Every entry of folder but "." and "..", unsorted. False when it cannot be read.
bool ListFolder(std::u16string_view folder, std::vector<FolderEntry>& entries);

// True when path names a folder (or a link to one).
bool IsFolder(std::u16string_view path);

// The working folder as an absolute path; "/" when it cannot be found.
std::u16string WorkingFolder();

// The user's home folder as a path that leads back to its bytes; empty when it is not known.
std::u16string HomeFolder();

} // namespace platform
