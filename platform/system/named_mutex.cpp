/*
 * Marks a name as taken by holding an flock on a file in the runtime folder. CreateNamedMutex
 * tries the lock and passes the result to Keep, which stores the handle object and sets the last
 * error; CloseNamedMutex erases the object, which closes its descriptor. The lock, not the file's
 * existence, marks the name, so the file may stay behind.
 */
#include "platform/system/named_mutex.h"

#include "platform/system/last_error.h"
#include "platform/system/runtime_folder.h"
#include "platform/system/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/file.h>
#include <vector>

namespace platform {

class NamedMutex {
public:
    explicit NamedMutex(UniqueFd lock) : lock_(std::move(lock)) {}

private:
    UniqueFd lock_; // holds the lock while open; closing the descriptor releases it
};

namespace {

// Handles live until they are closed or the process ends.
std::vector<std::unique_ptr<NamedMutex>>& OpenMutexes() {
    static std::vector<std::unique_ptr<NamedMutex>> mutexes;
    return mutexes;
}

MutexHandle Keep(UniqueFd lock, uint32_t error) {
    // The vector holds pointers, so a handle's address stays valid when the vector grows.
    OpenMutexes().push_back(std::make_unique<NamedMutex>(std::move(lock)));
    SetLastError(error);
    return OpenMutexes().back().get();
}

} // namespace

MutexHandle CreateNamedMutex(const char16_t* name) {
    const std::u16string_view nameView = name != nullptr ? name : u"";
    if (nameView.empty())
        return Keep(UniqueFd(), ErrorCode::Success);
    std::string folder;
    if (!FindRuntimeFolder(folder)) {
        SetLastError(ErrorCode::PathNotFound);
        return nullptr;
    }
    const std::string path = folder + "/" + RuntimeFileName(nameView) + ".lock";
    UniqueFd lock(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock.Valid()) {
        if (errno == EACCES || errno == EPERM)
            return Keep(UniqueFd(), ErrorCode::AccessDenied);
        SetLastError(ErrorCode::PathNotFound);
        return nullptr;
    }
    // flock locks belong to the open file, so a second open within this process conflicts just as
    // another process does.
    if (flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
        // The handle returned here holds no lock and does not gain the name when the holder
        // closes.
        if (errno == EWOULDBLOCK)
            return Keep(UniqueFd(), ErrorCode::AlreadyExists);
        SetLastError(ErrorCode::AccessDenied);
        return nullptr;
    }
    return Keep(std::move(lock), ErrorCode::Success);
}

bool CloseNamedMutex(MutexHandle handle) {
    auto& mutexes = OpenMutexes();
    // Only addresses are compared, so a handle not in the list is refused without being
    // dereferenced.
    const auto found = std::find_if(mutexes.begin(), mutexes.end(),
                                    [handle](const auto& owned) { return owned.get() == handle; });
    if (handle == nullptr || found == mutexes.end()) {
        SetLastError(ErrorCode::InvalidParameter);
        return false;
    }
    mutexes.erase(found);
    return true;
}

} // namespace platform
