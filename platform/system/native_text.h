#pragma once
// File-system names and command lines are bytes (UTF-8 by convention) while the platform's
// texts are UTF-16. These conversions serve the system services of this folder.
//
// A name that is not valid UTF-8 still has to be opened: PathTextFromNative keeps each byte of
// an invalid sequence as a lone low surrogate U+DC80..U+DCFF (which is drawn as U+FFFD, as
// every lone surrogate is), and NativeFromText turns such a unit back into its byte.

#include <string>
#include <string_view>

namespace platform {

// UTF-16 to UTF-8; a lone U+DC80..U+DCFF becomes the byte 0x80..0xFF that it keeps, any other
// lone surrogate U+FFFD.
std::string NativeFromText(std::u16string_view text);

// UTF-8 to UTF-16 for showing; each byte of an invalid sequence becomes U+FFFD.
std::u16string TextFromNative(std::string_view bytes);

// UTF-8 to UTF-16 for a path that must lead back to the same bytes: each byte of an invalid
// sequence becomes the lone surrogate that keeps it. NativeFromText gives the bytes back.
std::u16string PathTextFromNative(std::string_view bytes);

// True when the bytes are valid UTF-8, so that the UTF-16 form converts back to the same bytes.
bool IsExactNative(std::string_view bytes);

} // namespace platform
