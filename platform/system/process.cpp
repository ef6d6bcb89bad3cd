#include "platform/system/process.h"

#include "platform/system/native_text.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// Pids of children started here and not yet collected; the list is made at the first call.
std::vector<pid_t>& StartedProcesses() {
    static std::vector<pid_t> started;
    return started;
}

// Ties the two spawn objects to their destroy calls, so the pointers from Actions and Attributes
// hold only while it lives. Copying is off because two copies would destroy the same objects.
class SpawnSetup {
public:
    SpawnSetup() {
        ok_ = posix_spawn_file_actions_init(&actions_) == 0;
        ok_ = posix_spawnattr_init(&attributes_) == 0 && ok_;
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // Quiet standard streams, a new session (no controlling terminal), a clean signal state.
    bool Prepare() {
        if (!ok_)
            return false;
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        // A signal ignored here would stay ignored across exec, so these get their default action
        // back in the child.
        for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD, SIGTSTP, SIGTTIN,
                           SIGTTOU, SIGWINCH})
            sigaddset(&defaults, signal);
        // The file actions run in the order added: descriptor 1 must lead to /dev/null before 2
        // becomes a copy of it.
        return posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) == 0 &&
               posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0) == 0 &&
               posix_spawn_file_actions_adddup2(&actions_, 1, 2) == 0 &&
               posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
               posix_spawnattr_setsigdefault(&attributes_, &defaults) == 0 &&
               posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                          POSIX_SPAWN_SETSIGDEF) == 0;
    }

    const posix_spawn_file_actions_t* Actions() const { return &actions_; }
    const posix_spawnattr_t* Attributes() const { return &attributes_; }

private:
    bool ok_ = false;
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
};

} // namespace

int ReapStartedProcesses() {
    auto& started = StartedProcesses();
    const auto ended = std::remove_if(started.begin(), started.end(), [](pid_t pid) {
        int status = 0;
        // Asks for this pid alone, so the status of other children is left to their own waiters.
        // WNOHANG gives 0 for a running child, which stays listed.
        const pid_t result = waitpid(pid, &status, WNOHANG);
        // A pid that is no longer our child (collected elsewhere) is forgotten too.
        return result == pid || result < 0;
    });
    const int count = static_cast<int>(started.end() - ended);
    started.erase(ended, started.end());
    return count;
}

namespace {

// Starts file (searched on PATH when it holds no '/') with its one argument, if any.
bool Spawn(const std::string& file, std::string argument, pid_t& pid) {
    std::string name = file;
    std::vector<char*> argv{name.data()};
    if (!argument.empty())
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    SpawnSetup setup;
    return setup.Prepare() && posix_spawnp(&pid, file.c_str(), setup.Actions(), setup.Attributes(),
                                           argv.data(), environ) == 0;
}

} // namespace

bool StartProcess(const char16_t* program, const char16_t* commandLine) {
    ReapStartedProcesses();
    if (program == nullptr || *program == u'\0')
        return false;
    pid_t pid = 0;
    if (!Spawn(NativeFromText(program),
               commandLine != nullptr ? NativeFromText(commandLine) : std::string(), pid))
        return false;
    StartedProcesses().push_back(pid);
    return true;
}

namespace {

bool Present(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// The program in the first absolute folder of PATH that has it as an executable file; empty
// when none has. Relative and empty entries (the working folder, perhaps a course folder that
// someone else filled) are never searched.
std::string FindOnSearchPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "";
    size_t start = 0;
    while (start < folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/') {
            const std::string candidate = folder + "/" + program;
            struct stat info;
            if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

// How long the opener is given to fail before it counts as showing the file.
constexpr int OpenerGraceMilliseconds = 1500;

} // namespace

bool StartDesktopViewer(const char16_t* target) {
    if (target == nullptr || *target == u'\0' ||
        (!Present("DISPLAY") && !Present("WAYLAND_DISPLAY")))
        return false;
    const std::string opener = FindOnSearchPath("xdg-open");
    pid_t pid = 0;
    if (opener.empty() || !Spawn(opener, NativeFromText(target), pid))
        return false;
    ReapStartedProcesses();
    // An opener that finds no viewer (a display named in a terminal session that cannot be
    // reached, say) ends at once with a failure; the caller then shows the help itself.
    for (int waited = 0; waited < OpenerGraceMilliseconds; waited += 20) {
        int status = 0;
        const pid_t result = waitpid(pid, &status, WNOHANG);
        if (result == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (result < 0)
            return true;
        usleep(20 * 1000);
    }
    StartedProcesses().push_back(pid);
    return true;
}

} // namespace platform
