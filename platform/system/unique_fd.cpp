/*
 * Closes the descriptor; the result of close is not reported.
 */
#include "platform/system/unique_fd.h"

#include <unistd.h>

namespace platform {

void CloseDescriptor(int fd) {
    close(fd);
}

} // namespace platform
