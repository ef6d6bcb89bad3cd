#pragma once
// The user's private folder that holds the locks and request channels of running copies, and
// the safe file names made from the names the program gives them.

#include <string>
#include <string_view>

namespace platform {

// True when path is a folder itself (not a symbolic link), owned by this user, usable by its
// owner and closed to group and others. With create, a missing folder is first made (mode 0700).
bool PreparePrivateFolder(const std::string& path, bool create);

// The user's runtime folder when it passes the check above, else /tmp/varnok-<uid>, made or
// checked the same way. False when neither can be trusted.
bool FindRuntimeFolder(std::string& folder);

// A file name for a given name: letters, digits, '-' and a '.' that does not lead stay, every
// other code unit becomes "_XXXX"; a long result is cut and ends in a hash of the whole name,
// so different names give different files and a name can never reach outside the folder.
std::string RuntimeFileName(std::u16string_view name);

} // namespace platform
