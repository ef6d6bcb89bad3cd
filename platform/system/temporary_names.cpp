#include "platform/system/temporary_names.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr size_t NameLimit = 255;
// "." before, ".tmp-", a process number of up to 10 digits, "-" and a counter of up to 20.
constexpr size_t LongestDecoration = 1 + 5 + 10 + 1 + 20;
constexpr size_t LongestStem = NameLimit - LongestDecoration;

std::string_view Stem(std::string_view name) {
    if (name.size() <= LongestStem)
        return name;
    size_t cut = LongestStem;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut; // name[cut] continues a UTF-8 sequence: cut before the sequence
    return name.substr(0, cut);
}

std::string Prefix(std::string_view name) {
    std::string prefix = ".";
    prefix += Stem(name);
    prefix += ".tmp-";
    return prefix;
}

// The process number of a temporary name "PID-N" after the prefix; 0 when it is not one.
long ProcessOf(std::string_view rest) {
    size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() || dash > 10)
        return 0;
    for (size_t i = 0; i < rest.size(); ++i)
        if (i != dash && (rest[i] < '0' || rest[i] > '9'))
            return 0;
    return std::strtol(std::string(rest.substr(0, dash)).c_str(), nullptr, 10);
}

bool ProcessEnded(long pid) {
    if (pid == static_cast<long>(::getpid()))
        return true; // this process keeps its own temporary files locked while it writes them
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

std::string TemporaryName(std::string_view name, long pid, unsigned long counter) {
    return Prefix(name) + std::to_string(pid) + "-" + std::to_string(counter);
}

void RemoveStaleTemporaries(const std::string& folder, std::string_view name) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const std::string prefix = Prefix(name);
    const int dirFd = ::dirfd(dir);
    while (const dirent* item = ::readdir(dir)) {
        std::string_view entry = item->d_name;
        if (!entry.starts_with(prefix))
            continue;
        long pid = ProcessOf(entry.substr(prefix.size()));
        if (pid <= 0 || !ProcessEnded(pid))
            continue;
        int fd = ::openat(dirFd, item->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dirFd, item->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace platform
