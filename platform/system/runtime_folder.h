#pragma once
// The user's private folder that holds the locks and request channels of running copies, and
// the safe file names made from the names the program gives them.

#include <string>
#include <string_view>

namespace platform {

// True when path is a folder itself (not a symbolic link), owned by this user, usable by its
// owner and closed to group and others. With create, a missing folder is first made (mode 0700).
bool PreparePrivateFolder(const std::string& path, bool create);

// Where a private folder for the locks may be: the user's runtime folder (used only when it
// passes the check above), a shared fallback (made or checked the same way), and the user's
// cache folder, in which a private folder "varnok" is made when neither of the others can be
// trusted (a folder made or held by another user, open to others, a link, a file).
struct RuntimePlaces {
    std::string runtime; // $XDG_RUNTIME_DIR; empty when unset
    std::string shared;  // /tmp/varnok-<uid>
    std::string cache;   // $XDG_CACHE_HOME, else $HOME/.cache; empty when neither is known
};
// The first of the places that can be trusted, in that order. False when none can.
bool ChooseRuntimeFolder(const RuntimePlaces& places, std::string& folder);
// The places of this user, from the environment.
RuntimePlaces UsersRuntimePlaces();
// ChooseRuntimeFolder for this user's places.
bool FindRuntimeFolder(std::string& folder);

// A file name for a given name: letters, digits, '-' and a '.' that does not lead stay, every
// other code unit becomes "_XXXX"; a long result is cut and ends in a hash of the whole name,
// so different names give different files and a name can never reach outside the folder.
std::string RuntimeFileName(std::u16string_view name);

} // namespace platform
