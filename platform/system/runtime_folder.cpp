/*
 * Picks a folder closed to group and others, and makes file names to use inside it.
 * FindRuntimeFolder takes the candidates from the environment and ChooseRuntimeFolder tries them
 * in order, testing each with PreparePrivateFolder; folder is written only on success.
 * RuntimeFileName stands apart: it escapes a name and shortens a long result.
 */
#include "platform/system/runtime_folder.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Up to 48 characters stay uncut. A longer result becomes at most 32 characters, '~' and 16 hex
// digits, 49 in all.
constexpr size_t MaxPlainLength = 48;
constexpr size_t CutLength = 32;

void AppendHex(std::string& out, uint64_t value, int digits) {
    static constexpr char Base64Digits[] = "0123456789abcdef";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out.push_back(Base64Digits[(value >> shift) & 0xF]);
}

// '_' is not plain, since it starts an escape. A leading '.' is escaped as well, so ".." becomes
// "_002e.".
bool IsPlain(char16_t c, bool first) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || (c == u'.' && !first);
}

} // namespace

bool PreparePrivateFolder(const std::string& path, bool create) {
    if (path.empty() || path.front() != '/')
        return false;
    // An entry that already exists is no failure yet; the checks below decide about it.
    if (create && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    // lstat looks at a link itself, so even a link to a good folder fails S_ISDIR.
    if (lstat(path.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 0700) == 0700 &&
           (info.st_mode & 0077) == 0;
}

bool ChooseRuntimeFolder(const RuntimePlaces& places, std::string& folder) {
    if (!places.runtime.empty() && PreparePrivateFolder(places.runtime, false)) {
        folder = places.runtime;
        return true;
    }
    if (!places.shared.empty() && PreparePrivateFolder(places.shared, true)) {
        folder = places.shared;
        return true;
    }
    // A shared place that another user has taken, or made unsafe, must not switch the guard
    // off: the user's own cache folder serves instead.
    if (places.cache.empty() || places.cache.front() != '/')
        return false;
    // Makes the last level only: when the parent is missing, mkdir fails and no folder is chosen.
    if (mkdir(places.cache.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    const std::string own = places.cache + "/varnok";
    if (PreparePrivateFolder(own, true)) {
        folder = own;
        return true;
    }
    return false;
}

RuntimePlaces UsersRuntimePlaces() {
    RuntimePlaces places;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
        places.runtime = runtime;
    places.shared = "/tmp/varnok-" + std::to_string(geteuid());
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_CACHE_HOME counts as unset, and HOME is tried instead.
    if (cache != nullptr && cache[0] == '/')
        places.cache = cache;
    else if (home != nullptr && home[0] == '/')
        places.cache = std::string(home) + "/.cache";
    return places;
}

bool FindRuntimeFolder(std::string& folder) {
    return ChooseRuntimeFolder(UsersRuntimePlaces(), folder);
}

std::string RuntimeFileName(std::u16string_view name) {
    std::string plain;
    for (size_t i = 0; i < name.size(); ++i) {
        if (IsPlain(name[i], i == 0)) {
            plain.push_back(static_cast<char>(name[i]));
        } else {
            plain.push_back('_');
            AppendHex(plain, name[i], 4);
        }
    }
    if (plain.empty())
        return "_";
    if (plain.size() <= MaxPlainLength)
        return plain;
    // Cut at a boundary between whole code units, then add a 64-bit FNV-1a hash of the name.
    size_t cut = 0;
    while (cut < plain.size()) {
        // An escape takes five characters: one starting at 30 would end at 35, past 32, so the cut
        // stays at 30.
        const size_t next = cut + (plain[cut] == '_' ? 5 : 1);
        if (next > CutLength)
            break;
        cut = next;
    }
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (char16_t c : name) {
        hash = (hash ^ (c & 0xFF)) * 0x100000001b3ULL;
        hash = (hash ^ (c >> 8)) * 0x100000001b3ULL;
    }
    std::string shortened = plain.substr(0, cut);
    // '~' never occurs in an uncut result, so a shortened name cannot equal one.
    shortened.push_back('~');
    AppendHex(shortened, hash, 16);
    return shortened;
}

} // namespace platform
