/*
 * Decompresses zstd input, one frame after another, through a single fixed buffer, checking the
 * limit before each piece is added to the output.
 */
#include "tools/vkc/package_zstd.h"

#include <zstd.h>

#include <memory>

ZstdResult ZstdDecode(std::string_view input, uint64_t limit, std::string& out) {
    std::unique_ptr<ZSTD_DStream, size_t (*)(ZSTD_DStream*)> stream(ZSTD_createDStream(),
                                                                    &ZSTD_freeDStream);
    if (stream == nullptr)
        return ZstdResult::Damaged;
    out.clear();
    ZSTD_inBuffer in{input.data(), input.size(), 0};
    std::string piece(ZSTD_DStreamOutSize(), '\0');
    size_t pending = 1; // 0 once a frame is complete
    // A frame may have output left after its last input byte is taken, so pending keeps the loop
    // going; empty input enters once and ends as Damaged.
    while (in.pos < in.size || pending != 0) {
        ZSTD_outBuffer buffer{piece.data(), piece.size(), 0};
        pending = ZSTD_decompressStream(stream.get(), &buffer, &in);
        if (ZSTD_isError(pending))
            return ZstdResult::Damaged;
        // With limit 10, 8 bytes in out and a piece of 3, 11 > 10 returns with the 8 kept.
        if (out.size() + buffer.pos > limit)
            return ZstdResult::TooLarge;
        out.append(piece.data(), buffer.pos);
        // All input taken and all output given, yet the frame is not complete: cut short.
        if (in.pos == in.size && pending != 0 && buffer.pos < buffer.size)
            return ZstdResult::Damaged;
    }
    return ZstdResult::Ok;
}

bool IsZstdFrame(std::string_view bytes) {
    return bytes.starts_with("\x28\xB5\x2F\xFD");
}
