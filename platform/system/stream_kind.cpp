/*
 * Asks isatty about the stream's descriptor; a null stream gives false.
 */
#include "platform/system/stream_kind.h"

#include <unistd.h>

namespace platform {

bool IsTerminal(std::FILE* stream) {
    return stream != nullptr && ::isatty(::fileno(stream)) == 1;
}

} // namespace platform
