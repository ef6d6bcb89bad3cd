/*
 * Examines the descriptor beneath a stdio stream; both functions accept a null stream.
 */
#include "platform/system/stream_kind.h"

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool IsTerminal(std::FILE* stream) {
    return stream != nullptr && ::isatty(::fileno(stream)) == 1;
}

int64_t BytesLeft(std::FILE* stream) {
    struct stat status {};
    if (stream == nullptr || ::fstat(::fileno(stream), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    long at = std::ftell(stream);
    // A position past the end gives 0: size 10 at position 15 is 0, not -5.
    return at < 0 ? -1 : std::max<int64_t>(int64_t(status.st_size) - at, 0);
}

} // namespace platform
