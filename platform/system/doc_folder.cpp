/*
 * Turns folder text into an absolute native path, reads the folder through a directory stream and
 * describes what it finds both as text and as native bytes. A document scan reads the top folder
 * first and notes its subfolders, then opens those relative to the still open top stream, and
 * sorts the joined list at the end. Describing a single document repeats the scan's tests on one
 * path without reading a folder, so a change to the rules in one must be made in the other.
 */
#include "platform/system/doc_folder.h"

#include "platform/system/name_match.h"
#include "platform/system/native_text.h"
#include "platform/system/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using DirPtr = std::unique_ptr<DIR, DirCloser>;

// Takes ownership of fd; it is closed with the stream.
DirPtr OpenStream(UniqueFd fd) {
    if (!fd.Valid())
        return nullptr;
    // fdopendir takes the descriptor over only when it succeeds, so it is released only then;
    // after a failure fd still owns it.
    DIR* dir = fdopendir(fd.Get());
    if (dir != nullptr)
        static_cast<void>(fd.Release());
    return DirPtr(dir);
}

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

std::string NativeWorkingFolder() {
    std::string buffer(256, '\0');
    // ERANGE means that the buffer is too small, so it doubles from 256 bytes up to 2 MiB; another
    // error, or a path too long even for that, gives "/".
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return "/";
        buffer.resize(buffer.size() * 2);
    }
    // Cuts off the unused zero bytes, which would otherwise stay part of the path.
    buffer.resize(buffer.find('\0'));
    return buffer;
}

// The absolute native form of a folder given as text; empty means the working folder.
std::string NativeFolder(std::u16string_view folder) {
    if (folder.empty() || folder == u".")
        return NativeWorkingFolder();
    std::string native = NativeFromText(folder);
    if (native.front() != '/') {
        std::string base = NativeWorkingFolder();
        // "docs" becomes "/home/docs" under "/home", and "/docs" rather than "//docs" under "/".
        native = (base == "/" ? base : base + "/") + native;
    }
    // "/docs//" becomes "/docs"; the size test keeps "/" itself from becoming empty.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    return native;
}

std::string JoinNative(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    path.append(name);
    return path;
}

std::u16string DisplayName(std::u16string_view fileName) {
    // Cuts at the last dot only: "a.b.txt" is shown as "a.b". A name whose only dot is its first
    // character stays whole instead of becoming empty.
    const size_t dot = fileName.rfind(u'.');
    return std::u16string(dot == std::u16string_view::npos || dot == 0 ? fileName
                                                                       : fileName.substr(0, dot));
}

// Adds the matching regular files of one open folder; collects its real subfolders when asked.
void ScanOne(DIR* dir, const std::string& nativeFolder, std::u16string_view relative,
             std::u16string_view patterns, std::vector<DocumentInfo>& documents,
             std::vector<std::string>* subfolders) {
    const int dirFd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.')
            continue; // hidden, "." and ".."
        // The entry's type, when the folder reports it, spares a status call for most entries.
        const std::u16string fileName = TextFromNative(name);
        // A link has a type of its own, so a link to a folder does not end here but goes on to the
        // status calls below.
        if (entry->d_type == DT_DIR) {
            if (subfolders != nullptr)
                subfolders->emplace_back(name);
            continue;
        }
        // With an unknown type the entry may still be a subfolder, whose name need not match the
        // patterns, so the name alone must not rule it out yet.
        if (entry->d_type != DT_UNKNOWN && !MatchesPattern(fileName, patterns))
            continue;
        struct stat info {};
        // Looks at the entry itself, not at what it links to; otherwise a linked folder would pass
        // for a real one in the next test.
        if (fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            if (subfolders != nullptr)
                subfolders->emplace_back(name);
            continue;
        }
        // The second call follows the link, so the size and time listed are those of the file it
        // leads to, and a link to a folder fails the regular-file test below.
        if (S_ISLNK(info.st_mode) && fstatat(dirFd, name, &info, 0) != 0)
            continue; // a dangling link
        if (!S_ISREG(info.st_mode) || !MatchesPattern(fileName, patterns))
            continue;
        DocumentInfo document;
        document.name = DisplayName(fileName);
        document.folder = std::u16string(relative);
        document.nativePath = JoinNative(nativeFolder, name);
        document.path = PathTextFromNative(document.nativePath);
        document.modified = static_cast<int64_t>(info.st_mtim.tv_sec);
        document.size = static_cast<uint64_t>(info.st_size);
        documents.push_back(std::move(document));
    }
}

} // namespace

bool ScanDocuments(std::u16string_view folder, std::u16string_view patterns,
                   std::vector<DocumentInfo>& documents) {
    documents.clear();
    const std::string top = NativeFolder(folder);
    DirPtr dir = OpenStream(UniqueFd(open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
    if (!dir)
        return false;
    std::vector<std::string> subfolders;
    ScanOne(dir.get(), top, u"", patterns, documents, &subfolders);
    for (const std::string& sub : subfolders) {
        // O_NOFOLLOW: a folder swapped for a link since it was seen is not entered.
        DirPtr subDir = OpenStream(UniqueFd(openat(
            dirfd(dir.get()), sub.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)));
        if (subDir) {
            // Without a list to collect into, folders found here are passed over, which ends the
            // scan one level down.
            ScanOne(subDir.get(), JoinNative(top, sub), TextFromNative(sub), patterns, documents,
                    nullptr);
        }
    }
    std::stable_sort(documents.begin(), documents.end(), DocumentBefore);
    return true;
}

bool DocumentBefore(const DocumentInfo& a, const DocumentInfo& b) {
    const int byName = CompareNoCase(a.name, b.name);
    // Equal names are common, as they lack folder and extension: "Plan.txt" and "plan.doc" tie by
    // name, and the path then decides.
    return byName != 0 ? byName < 0 : a.path < b.path;
}

bool DescribeDocument(std::u16string_view folder, std::string_view relative,
                      std::u16string_view patterns, DocumentInfo& document) {
    const std::string top = NativeFolder(folder);
    // "sub/plan.txt" splits into "sub" and "plan.txt", while "plan.txt" leaves sub empty and is
    // looked for in the top folder. "a/b/c.txt" gives the name "b/c.txt", which is refused below
    // because it still holds a slash.
    const size_t slash = relative.find('/');
    const std::string sub(slash == std::string_view::npos ? std::string_view()
                                                          : relative.substr(0, slash));
    const std::string name(slash == std::string_view::npos ? relative : relative.substr(slash + 1));
    const std::string parent = sub.empty() ? top : JoinNative(top, sub);
    // Starting from an empty record keeps an earlier document's name, time or size from standing
    // beside the new path when the result is false.
    document = DocumentInfo{};
    document.nativePath = JoinNative(parent, name);
    document.path = TextFromNative(document.nativePath);
    if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos ||
        (!sub.empty() && sub[0] == '.'))
        return false;
    struct stat info {};
    if (!sub.empty() && (lstat(parent.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)))
        return false; // the scan does not enter a folder through a link
    const std::u16string fileName = TextFromNative(name);
    // stat follows a link to a file, as the scan does, so both report the same size and time for
    // it.
    if (!MatchesPattern(fileName, patterns) || stat(document.nativePath.c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode))
        return false;
    document.name = DisplayName(fileName);
    document.folder = TextFromNative(sub);
    document.modified = static_cast<int64_t>(info.st_mtim.tv_sec);
    document.size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool ListFolder(std::u16string_view folder, std::vector<FolderEntry>& entries) {
    entries.clear();
    const std::string native = NativeFolder(folder);
    DirPtr dir = OpenStream(UniqueFd(open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
    if (!dir)
        return false;
    while (const dirent* entry = readdir(dir.get())) {
        if (IsDotOrDotDot(entry->d_name))
            continue;
        struct stat info {};
        FolderEntry item;
        item.name = TextFromNative(entry->d_name);
        item.exact = IsExactNative(entry->d_name);
        // Follows links. An entry whose status cannot be read, such as a dangling link, is still
        // listed, but not as a folder.
        item.isFolder =
            fstatat(dirfd(dir.get()), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        entries.push_back(std::move(item));
    }
    return true;
}

bool IsFolder(std::u16string_view path) {
    struct stat info {};
    // An empty path must be refused first, since NativeFolder would turn it into the working
    // folder.
    return !path.empty() && stat(NativeFolder(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::u16string WorkingFolder() {
    return TextFromNative(NativeWorkingFolder());
}

std::u16string HomeFolder() {
    const char* home = std::getenv("HOME");
    // A relative value would change its meaning with the working folder, so it counts as not
    // known.
    if (home == nullptr || home[0] != '/')
        return {};
    return PathTextFromNative(home);
}

} // namespace platform
