#pragma once
// Following symbolic links by hand to the file that a save replaces, with the protections that
// the system itself applies (or may be configured not to) made unconditional.

#include <string>

namespace platform {

enum class LinkWalk {
    Resolved, // path names the file itself (or where it would be made)
    Refused,  // a link that must not be followed for writing
    Failed,   // a link that cannot be read, or too many of them
};

// Replaces path by what its links lead to, link by link. A link is refused when another user
// than this one (or the administrator) owns it, and, as in a world-writable sticky folder the
// system refuses, when its owner is neither the follower nor the folder's owner.
// throughLink is set when at least one link was followed.
LinkWalk FollowLinks(std::string& path, bool& throughLink);

// The folder part of a path ("." for a bare name, "/" for a name in the root).
std::string FolderOfPath(const std::string& path);

} // namespace platform
