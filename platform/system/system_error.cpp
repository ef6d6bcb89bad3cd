/*
 * The reason lives only in errno, so calls in between can replace it.
 */
#include "platform/system/system_error.h"

#include "platform/system/native_text.h"

#include <cerrno>
#include <cstring>

namespace platform {

void ForgetSystemError() {
    errno = 0;
}

std::u16string SystemErrorText() {
    const int error = errno;
    // strerror(0) would otherwise yield a text such as "Success".
    if (error == 0)
        return {};
    return TextFromNative(std::strerror(error));
}

} // namespace platform
