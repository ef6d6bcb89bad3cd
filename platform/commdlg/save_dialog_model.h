#pragma once
// What the save-file dialog does, without its windows: the folder it shows, the entries of that
// folder, moving between folders, the typed name, and the full path it gives back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SaveDialogEntry {
    std::u16string name;
    bool isFolder = false;
};

enum class SaveAccept {
    Done,        // the full path is in the buffer
    Navigated,   // the name named a folder: the dialog now shows it and stays open
    EmptyName,   // nothing typed: the dialog stays open
    InvalidName, // not a plain file name ('/', NUL, control characters, "." or ".."): stays open
    TooLong,     // the path would not fit the buffer, or the name the file system: stays open
};

class SaveDialogModel {
public:
    // filter: description and pattern pairs (the first pattern chooses the files shown; none
    // shows every file). defaultExtension: added, after a dot, to a typed name without one.
    // proposed/capacity: the caller's name buffer, read up to its first NUL and never past
    // capacity characters; a path in it proposes its folder and its file name. startFolder:
    // where the dialog starts; empty means the working folder.
    SaveDialogModel(const char16_t* filter, const char16_t* defaultExtension,
                    const char16_t* proposed, uint32_t capacity,
                    std::u16string_view startFolder = {});

    // The folder shown, an absolute path without a trailing '/' (except "/" itself).
    const std::u16string& Folder() const { return folder_; }
    // ".." (except at "/"), then the folders, then the files that match the pattern, each
    // group sorted by name without regard to letter case. Hidden entries are left out.
    const std::vector<SaveDialogEntry>& Entries() const { return entries_; }
    const std::u16string& Pattern() const { return pattern_; }
    // Reads the folder again. False when it cannot be read (the list is then empty).
    bool Refresh();

    // A folder entry is entered (".." goes up); a file entry's name becomes the typed name.
    // False for an index outside the list or a folder that cannot be read.
    bool Choose(size_t index);
    // Enters the listed folder of that name (".." goes up). On failure nothing changes.
    bool EnterFolder(std::u16string_view name);
    // Goes to the parent folder; false at "/" or when the parent cannot be read.
    bool GoUp();

    const std::u16string& TypedName() const { return typedName_; }
    void SetTypedName(std::u16string_view name) { typedName_ = name; }

    // The dialog's OK. A name (spaces around it dropped) that names a listed folder, or "..",
    // moves there. Otherwise the name must be a plain file name; the default extension is added
    // when it has none; and the full path, NUL-terminated, must fit buffer (capacity characters
    // with the NUL). Only Done writes to buffer.
    SaveAccept Accept(char16_t* buffer, uint32_t capacity);

private:
    const SaveDialogEntry* FindFolder(std::u16string_view name) const;
    bool Show(std::u16string folder);

    std::u16string pattern_;
    std::u16string defaultExtension_;
    std::u16string folder_;
    std::u16string typedName_;
    std::vector<SaveDialogEntry> entries_;
};

} // namespace platform
