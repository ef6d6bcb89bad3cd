/*
 * Tells what changed in a folder and its direct subfolders since Watch armed it. Watch puts one
 * inotify watch on each folder or, when notices cannot be had, records modification times. Look
 * then either drains the events through ReadNotices, which collects names in files_ or sets
 * folderChanged_, or compares the recorded times. folderChanged_ stays set until the next Watch,
 * while TakeFiles empties only the list of names.
 */
#include "platform/system/folder_watch.h"

#include "platform/system/name_match.h"
#include "platform/system/native_text.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace platform {
namespace {

// What adds, removes, renames or rewrites a name; in-place writes count once the file is closed.
constexpr uint32_t NameChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB;
// Asked for on the top folder only: a subfolder that goes or is renamed already shows there as a
// name change.
constexpr uint32_t SelfChanges = IN_DELETE_SELF | IN_MOVE_SELF;

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

bool TimeOf(const std::string& path, int64_t& seconds, int64_t& nanoseconds) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    seconds = info.st_mtim.tv_sec;
    nanoseconds = info.st_mtim.tv_nsec;
    return true;
}

// Beyond this many changed files, reading the whole folder is cheaper than looking at each.
constexpr size_t MostFiles = 256;

// The names of the folders one level down as the scan enters them: not hidden, not reached
// through a link.
std::vector<std::string> Subfolders(const std::string& folder) {
    std::vector<std::string> found;
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir)
        return found;
    while (const dirent* entry = ::readdir(dir.get())) {
        // Passes over "." and ".." along with the hidden folders.
        if (entry->d_name[0] == '.')
            continue;
        const std::string path = folder + "/" + entry->d_name;
        bool isFolder = entry->d_type == DT_DIR;
        // Some file systems do not fill in d_type. lstat does not follow links, so a link to a
        // folder stays out here too.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            isFolder = ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        if (isFolder)
            found.push_back(entry->d_name);
    }
    return found;
}

} // namespace

void FolderWatch::Watch(std::u16string_view folder, std::u16string_view patterns) {
    armed_ = true;
    folderChanged_ = false;
    files_.clear();
    subfolders_.clear();
    patterns_ = patterns;
    times_.clear();
    topWatch_ = -1;
    std::string top = folder.empty() ? std::string(".") : NativeFromText(folder);
    // "docs//" becomes "docs", while "/" alone stays, being one character long.
    while (top.size() > 1 && top.back() == '/')
        top.pop_back();

    // A fresh instance: notices about the folders read before do not count.
    notices_.Reset(means_ == Means::Notices ? ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC) : -1);
    if (notices_.Valid()) {
        topWatch_ = ::inotify_add_watch(notices_.Get(), top.c_str(),
                                        NameChanges | SelfChanges | IN_ONLYDIR);
        if (topWatch_ < 0)
            notices_.Reset();
    }
    // Listed after the top watch is set, so a subfolder made in the meantime still raises a
    // notice.
    const std::vector<std::string> names = Subfolders(top);
    for (const std::string& name : names) {
        if (!notices_.Valid())
            break;
        const int watch = ::inotify_add_watch(notices_.Get(), (top + "/" + name).c_str(),
                                              NameChanges | IN_ONLYDIR | IN_DONT_FOLLOW);
        // A subfolder that vanished, cannot be read or is no longer a folder is passed over. Other
        // errors drop the whole instance, which ends the loop and leads to the times below.
        if (watch >= 0)
            subfolders_.emplace_back(watch, name);
        else if (errno != ENOENT && errno != EACCES && errno != ENOTDIR)
            notices_.Reset(); // out of watches: compare times instead
    }
    if (notices_.Valid())
        return;
    // These numbers belonged to the instance just given up.
    topWatch_ = -1;
    subfolders_.clear();
    std::vector<std::string> folders{top};
    for (const std::string& name : names)
        folders.push_back(top + "/" + name);
    // A folder that cannot be looked at is left out; if that leaves times_ empty, Look answers
    // Folder.
    for (const std::string& path : folders) {
        FolderTime time{path};
        if (TimeOf(path, time.seconds, time.nanoseconds))
            times_.push_back(time);
    }
}

bool FolderWatch::Counts(std::string_view name) const {
    if (name.empty() || name[0] == '.')
        return false; // hidden: never listed (a save's temporary file is one)
    return patterns_.empty() || MatchesPattern(TextFromNative(name), patterns_);
}

// Turns an event's watch number and bare name into a path relative to the top: "a.txt" in the
// subfolder "notes" is kept as "notes/a.txt", in the top folder as "a.txt".
void FolderWatch::NoteFile(int watch, std::string_view name) {
    std::string relative;
    if (watch != topWatch_) {
        const auto found = std::find_if(subfolders_.begin(), subfolders_.end(),
                                        [watch](const auto& sub) { return sub.first == watch; });
        if (found == subfolders_.end())
            return; // a folder no longer watched
        relative = found->second + "/";
    }
    relative += name;
    // One save can raise several notices for a name, which is listed once.
    if (std::find(files_.begin(), files_.end(), relative) == files_.end())
        files_.push_back(std::move(relative));
    if (files_.size() > MostFiles)
        folderChanged_ = true;
}

void FolderWatch::ReadNotices() {
    // Aligned because the events are read in place, and far larger than one event with the longest
    // name, which read needs to succeed.
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        // The descriptor does not block, so read fails once the queue is empty and that ends the
        // loop.
        const ssize_t got = ::read(notices_.Get(), buffer, sizeof buffer);
        if (got <= 0)
            return;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events vary in length: len counts the name with its null padding, and the name
            // itself ends at the first null.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const std::string_view name = event->len > 0 ? event->name : "";
            const bool top = event->wd == topWatch_;
            // Tested first, as an overflow event belongs to no watch and carries no name.
            if (event->mask & IN_Q_OVERFLOW)
                folderChanged_ = true;
            else if (top && (event->mask & (SelfChanges | IN_IGNORED | IN_UNMOUNT)))
                folderChanged_ = true;
            else if (event->mask & IN_ISDIR)
                // A folder one level down came or went; deeper folders are not read.
                folderChanged_ |=
                    top && !name.empty() && name[0] != '.' &&
                    (event->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO));
            else if (!name.empty() && Counts(name))
                NoteFile(event->wd, name);
        }
    }
}

FolderWatch::Change FolderWatch::Look() {
    if (!armed_)
        return Change::Folder;
    if (notices_.Valid())
        ReadNotices();
    else if (!folderChanged_) {
        // With no time on record there is nothing to compare, so the folder counts as changed.
        folderChanged_ = times_.empty();
        for (const FolderTime& time : times_) {
            int64_t seconds = 0;
            int64_t nanoseconds = 0;
            // Any difference counts, an earlier time too, as when a folder is restored from a
            // copy.
            if (!TimeOf(time.path, seconds, nanoseconds) || seconds != time.seconds ||
                nanoseconds != time.nanoseconds)
                folderChanged_ = true;
        }
    }
    // Goes before the files: the caller is to read everything, whatever names were collected.
    if (folderChanged_)
        return Change::Folder;
    return files_.empty() ? Change::None : Change::Files;
}

std::vector<std::string> FolderWatch::TakeFiles() {
    return std::exchange(files_, {});
}

} // namespace platform
