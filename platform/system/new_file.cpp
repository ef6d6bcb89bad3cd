/*
 * Creates a file only if its name is free, check and creation being one system call.
 */
#include "platform/system/new_file.h"

#include "platform/system/native_text.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

FileHandle CreateNewFile(const char16_t* path, unsigned mode) {
    if (path == nullptr)
        return InvalidFile;
    // The mask 0666 drops execute bits: 0755 becomes 0644.
    const int fd =
        ::open(NativeFromText(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
               static_cast<mode_t>(mode & 0666));
    return fd < 0 ? InvalidFile : FileHandle{fd};
}

} // namespace platform
