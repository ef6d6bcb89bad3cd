/*
 * Keeps a folder, its filtered listing and a typed name, and turns them into a full path on
 * Accept. Every move between folders ends in Show, which replaces the folder and the listing
 * together and only after the new folder has been read. Accept either moves to a folder, reports
 * why the name cannot be used, or writes the path. Whether a file of that name already exists is
 * left to the caller.
 */
#include "platform/commdlg/save_dialog_model.h"

#include "platform/system/doc_folder.h"
#include "platform/system/name_match.h"
#include "platform/system/native_text.h"

#include <algorithm>

namespace platform {

namespace {

// Longest file name the file system takes, in bytes.
constexpr size_t MaxNativeName = 255;

// The slash is added only where it is missing, so "/" and "a" give "/a" and "/home" and "a" give
// "/home/a".
std::u16string Join(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    if (path.empty() || path.back() != u'/')
        path.push_back(u'/');
    path.append(name);
    return path;
}

// An absolute form of a folder given absolute or relative to base, with "." and ".." taken
// away by name, as a shell's "cd" does, so that going up is always the parent shown.
std::u16string Absolute(std::u16string_view folder, std::u16string_view base) {
    const std::u16string joined =
        !folder.empty() && folder.front() == u'/' ? std::u16string(folder) : Join(base, folder);
    // The parts are views into joined, which must outlive them. With base "/home/me", the folder
    // "../docs//./x" leaves home, docs and x, giving "/home/docs/x"; empty parts from doubled or
    // trailing slashes drop out.
    std::vector<std::u16string_view> parts;
    std::u16string_view rest = joined;
    while (!rest.empty()) {
        const size_t slash = rest.find(u'/');
        const std::u16string_view part = rest.substr(0, slash);
        rest = slash == std::u16string_view::npos ? std::u16string_view() : rest.substr(slash + 1);
        if (part == u"..") {
            // Going up from the root stays at the root.
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
    }
    std::u16string path;
    for (const std::u16string_view part : parts) {
        path.push_back(u'/');
        path.append(part);
    }
    return path.empty() ? std::u16string(u"/") : path;
}

std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && text.front() == u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    return text;
}

bool IsPlainFileName(std::u16string_view name) {
    if (name == u"." || name == u"..")
        return false;
    // An empty name would pass this test; Accept turns it away beforehand.
    return std::none_of(name.begin(), name.end(),
                        [](char16_t c) { return c == u'/' || c < 0x20 || c == 0x7F; });
}

bool EntryLess(const SaveDialogEntry& a, const SaveDialogEntry& b) {
    const int byName = CompareNoCase(a.name, b.name);
    // Names that differ only in letter case are ordered by their code units, so their order does
    // not depend on how the folder was read.
    return byName != 0 ? byName < 0 : a.name < b.name;
}

} // namespace

SaveDialogModel::SaveDialogModel(const char16_t* filter, const char16_t* defaultExtension,
                                 const char16_t* proposed, uint32_t capacity,
                                 std::u16string_view startFolder) {
    const std::vector<FilterPair> pairs = ParseFilter(filter);
    if (!pairs.empty())
        pattern_ = pairs.front().pattern;
    if (defaultExtension != nullptr)
        defaultExtension_ = defaultExtension;
    const std::u16string start =
        startFolder.empty() ? WorkingFolder() : Absolute(startFolder, WorkingFolder());

    std::u16string proposal;
    // The capacity is tested before the character is read, as the caller's buffer need not hold a
    // NUL.
    for (uint32_t i = 0; proposed != nullptr && i < capacity && proposed[i] != u'\0'; ++i)
        proposal.push_back(proposed[i]);
    const size_t slash = proposal.rfind(u'/');
    std::u16string folder = start;
    // "/tmp/a.txt" proposes the folder "/tmp" and the name "a.txt"; "/a.txt" has its slash at 0
    // and proposes "/". If the proposed folder does not exist, the start folder is used but the
    // file name is still kept.
    if (slash != std::u16string::npos) {
        const std::u16string proposedFolder =
            slash == 0 ? std::u16string(u"/") : Absolute(proposal.substr(0, slash), start);
        if (IsFolder(proposedFolder))
            folder = proposedFolder;
        proposal.erase(0, slash + 1);
    }
    typedName_ = proposal;
    if (!Show(folder))
        folder_ = folder; // shown empty: the folder may still be written to
}

// The folder is taken by value because Refresh passes folder_ itself, which is assigned below. A
// failed listing returns before any member changes, so the old folder and entries stay in place.
bool SaveDialogModel::Show(std::u16string folder) {
    std::vector<FolderEntry> listed;
    if (!ListFolder(folder, listed))
        return false;
    folder_ = std::move(folder);
    std::vector<SaveDialogEntry> folders;
    std::vector<SaveDialogEntry> files;
    for (FolderEntry& item : listed) {
        // This drops hidden names and also any "." or ".." in the listing; the way up is added by
        // hand below.
        if (item.name.empty() || item.name.front() == u'.')
            continue;
        // The pattern is applied to files alone, so folders remain reachable whatever the filter.
        if (item.isFolder)
            folders.push_back({std::move(item.name), true});
        else if (pattern_.empty() || MatchesPattern(item.name, pattern_))
            files.push_back({std::move(item.name), false});
    }
    std::sort(folders.begin(), folders.end(), EntryLess);
    std::sort(files.begin(), files.end(), EntryLess);
    entries_.clear();
    if (folder_ != u"/")
        entries_.push_back({u"..", true});
    entries_.insert(entries_.end(), folders.begin(), folders.end());
    entries_.insert(entries_.end(), files.begin(), files.end());
    return true;
}

bool SaveDialogModel::Refresh() {
    if (Show(folder_))
        return true;
    // The folder is kept so that a later Refresh can try it again, but its old entries must no
    // longer be offered.
    entries_.clear();
    return false;
}

const SaveDialogEntry* SaveDialogModel::FindFolder(std::u16string_view name) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [name](const auto& entry) {
        return entry.isFolder && entry.name == name;
    });
    return found != entries_.end() ? &*found : nullptr;
}

bool SaveDialogModel::Choose(size_t index) {
    if (index >= entries_.size())
        return false;
    // This is a copy because entering a folder rebuilds entries_, which would leave a reference
    // into it dangling.
    const SaveDialogEntry entry = entries_[index];
    if (entry.isFolder)
        return EnterFolder(entry.name);
    typedName_ = entry.name;
    return true;
}

bool SaveDialogModel::EnterFolder(std::u16string_view name) {
    if (name == u"..")
        return GoUp();
    // Only a folder in the current listing can be entered, so a hidden one is refused here.
    if (FindFolder(name) == nullptr || !IsPlainFileName(name))
        return false;
    // A name whose bytes the conversion cannot give back names no folder we could reach.
    const std::u16string path = Join(folder_, name);
    if (TextFromNative(NativeFromText(path)) != path || !IsFolder(path))
        return false;
    return Show(path);
}

bool SaveDialogModel::GoUp() {
    if (folder_ == u"/")
        return false;
    // "/home/me" has its last slash at 5 and gives "/home"; "/home" has it at 0, where cutting
    // would leave an empty path, so "/" is used.
    const size_t slash = folder_.rfind(u'/');
    const std::u16string parent = slash == 0 || slash == std::u16string::npos
                                      ? std::u16string(u"/")
                                      : folder_.substr(0, slash);
    return Show(parent);
}

SaveAccept SaveDialogModel::Accept(char16_t* buffer, uint32_t capacity) {
    std::u16string name(Trim(typedName_));
    if (name.empty())
        return SaveAccept::EmptyName;
    if (name == u"..")
        return GoUp() ? SaveAccept::Navigated : SaveAccept::InvalidName;
    if (FindFolder(name) != nullptr) {
        if (!EnterFolder(name))
            return SaveAccept::InvalidName;
        // The text named the folder just entered and must not remain as the proposed file name
        // inside it.
        typedName_.clear();
        return SaveAccept::Navigated;
    }
    if (!IsPlainFileName(name))
        return SaveAccept::InvalidName;
    // A dot counts as starting an extension only with text on both sides. With the default "txt",
    // "report" becomes "report.txt", "report." also becomes "report.txt" without a second dot,
    // ".profile" becomes ".profile.txt", and "a.b" stays as it is.
    const size_t dot = name.rfind(u'.');
    const bool hasExtension = dot != std::u16string::npos && dot != 0 && dot + 1 != name.size();
    if (!hasExtension && !defaultExtension_.empty()) {
        if (dot == std::u16string::npos || dot == 0)
            name.push_back(u'.');
        name.append(defaultExtension_);
    }
    if (!IsPlainFileName(name) || FindFolder(name) != nullptr)
        return SaveAccept::InvalidName; // a bad extension, or a folder is in the way
    const std::u16string path = Join(folder_, name);
    // The name is measured in bytes after conversion, which can be more than its characters; the
    // path is measured in characters plus the NUL, so a path of 9 characters needs a capacity of
    // 10.
    if (NativeFromText(name).size() > MaxNativeName || buffer == nullptr ||
        path.size() + 1 > capacity)
        return SaveAccept::TooLong;
    std::copy(path.begin(), path.end(), buffer);
    buffer[path.size()] = u'\0';
    return SaveAccept::Done;
}

} // namespace platform
