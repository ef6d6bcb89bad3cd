#include "platform/system/native_text.h"

#include "platform/system/utf.h"

namespace platform {

std::string NativeFromText(std::u16string_view text) {
    return ToUtf8(text);
}

// Unlike ToUtf16, every byte of an invalid sequence gets a U+FFFD of its own, so that a name
// cut inside a character shows how many bytes it lost.
std::u16string TextFromNative(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const size_t valid = ValidUtf8Length(bytes);
        AppendUtf16(out, bytes.substr(0, valid));
        if (valid == bytes.size()) {
            break;
        }
        out.push_back(u'\xFFFD');
        bytes.remove_prefix(valid + 1);
    }
    return out;
}

bool IsExactNative(std::string_view bytes) {
    return ValidUtf8Length(bytes) == bytes.size();
}

} // namespace platform
