#pragma once
// The UTF-8 decoder's fast ways beside its plain one, by name, so that the tests run the same
// cases through each; DecodeUtf8 and DecodeUtf8ReadingAhead take the fast way where the
// processor has it.

#include <cstddef>
#include <string_view>

namespace platform::utf_paths {

// DecodeUtf8, an ASCII byte at a time.
size_t DecodeUtf8Plain(std::string_view text, char16_t* units);
#if defined(__SSE2__)
// DecodeUtf8, sixteen bytes at a time while they are ASCII or letters of two or three bytes.
size_t DecodeUtf8Sse2(std::string_view text, char16_t* units);
// DecodeUtf8ReadingAhead's own ways (its plain way is DecodeUtf8): blocks of sixteen bytes,
// their letters gathered one by one, or by byte shuffles where ShufflesAvailable (SSSE3).
// byteByByte is set where a part went the byte-by-byte way, left as it was elsewhere.
size_t DecodeReadingAheadSse2(std::string_view text, char16_t* units, bool& byteByByte);
size_t DecodeReadingAheadSsse3(std::string_view text, char16_t* units, bool& byteByByte);
bool ShufflesAvailable();
// The same 32 bytes a block, where WideBlocksAvailable (AVX2 and SSSE3).
size_t DecodeReadingAheadAvx2(std::string_view text, char16_t* units, bool& byteByByte);
bool WideBlocksAvailable();
#endif

} // namespace platform::utf_paths
