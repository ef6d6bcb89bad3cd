/*
 * Walks a chain of symbolic links hop by hop, checking the owners of link and folder before each.
 * The caller's path is rewritten in place, so after a refusal or failure it holds the point
 * reached. Only the last component is examined; links among parent folders are left to the system.
 */
#include "platform/system/link_path.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// As the system's own limit on links followed in one lookup.
constexpr int MaxHops = 40;

bool MayFollow(const struct stat& link, const std::string& folder) {
    const uid_t self = ::geteuid();
    if (link.st_uid != self && link.st_uid != 0)
        return false;
    struct stat place;
    if (::stat(folder.c_str(), &place) != 0)
        return false;
    const bool shared = (place.st_mode & S_ISVTX) != 0 && (place.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == self || link.st_uid == place.st_uid;
}

} // namespace

std::string FolderOfPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

LinkWalk FollowLinks(std::string& path, bool& throughLink) {
    throughLink = false;
    for (int hops = 0; hops < MaxHops; ++hops) {
        struct stat info;
        // A failed lstat also ends the walk here, so a missing file counts as resolved.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return LinkWalk::Resolved;
        const std::string folder = FolderOfPath(path);
        if (!MayFollow(info, folder))
            return LinkWalk::Refused;
        std::string target(4096, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        // A completely filled buffer may hold a truncated target.
        if (length <= 0 || static_cast<size_t>(length) >= target.size())
            return LinkWalk::Failed;
        target.resize(static_cast<size_t>(length));
        // A relative target starts at the link's folder: /a/b pointing to c gives /a/c.
        path = target[0] == '/' ? target : folder + "/" + target;
        throughLink = true;
    }
    return LinkWalk::Failed;
}

} // namespace platform
