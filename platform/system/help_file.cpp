/*
 * Finds the help file by trying two places relative to the running executable, and turns a path
 * into a file: address. FindHelpFile and HelpFilePlaces build their paths through the same
 * Candidate, so the places reported match the ones searched. An empty string stands for failure
 * throughout the lookup, from the executable's folder to the final path.
 */
#include "platform/system/help_file.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    // readlink writes no terminating NUL, so the string is built from the returned length.
    const std::string path(buffer, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts too.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Candidate(const std::string& folder, const std::string& name, int place) {
    return place == 0 ? folder + "/" + name : folder + "/../share/varnok/" + name;
}

} // namespace

std::string FindHelpFile(const std::string& name) {
    if (name.empty())
        return {};
    if (name.find('/') != std::string::npos)
        return IsRegularFile(name) ? name : std::string();
    const std::string folder = ExecutableFolder();
    if (folder.empty())
        return {};
    for (int place = 0; place < 2; ++place) {
        const std::string path = Candidate(folder, name, place);
        if (IsRegularFile(path))
            return path;
    }
    return {};
}

std::string HelpFilePlaces(const std::string& name) {
    const std::string folder = ExecutableFolder();
    return Candidate(folder, name, 0) + " or " + Candidate(folder, name, 1);
}

std::string FileAddress(const std::string& path, const std::string& anchor) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string address = "file://";
    // unsigned keeps c >> 4 within 0..15. A space (0x20) becomes %20, and a '#' in the path
    // becomes %23, so it cannot start the fragment.
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            address += static_cast<char>(c);
        } else {
            address += '%';
            address += Hex[c >> 4];
            address += Hex[c & 15];
        }
    }
    if (!anchor.empty())
        address += "#" + anchor;
    return address;
}

} // namespace platform
