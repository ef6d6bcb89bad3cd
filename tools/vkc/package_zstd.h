#pragma once
// zstd frames as the newest deck packages hold them: decoded as a stream, since their frames
// do not declare the size they decompress to.

#include <cstdint>
#include <string>
#include <string_view>

enum class ZstdResult { Ok, Damaged, TooLarge };

// Decodes the frames in input into out, which may not grow past limit bytes.
ZstdResult ZstdDecode(std::string_view input, uint64_t limit, std::string& out);

// Whether bytes start with a zstd frame's magic number.
bool IsZstdFrame(std::string_view bytes);
