#pragma once
// File-system names and command lines are bytes (UTF-8 by convention) while the platform's
// texts are UTF-16. These conversions serve the system services of this folder.

#include <string>
#include <string_view>

namespace platform {

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string NativeFromText(std::u16string_view text);

// UTF-8 to UTF-16; each byte of an invalid sequence becomes U+FFFD.
std::u16string TextFromNative(std::string_view bytes);

// True when the bytes are valid UTF-8, so that the UTF-16 form converts back to the same bytes.
bool IsExactNative(std::string_view bytes);

} // namespace platform
