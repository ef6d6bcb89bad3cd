#pragma once
// Buffered input for the course reader: a block of memory, or a file read in large chunks.

#include "platform/system/file.h"
#include "platform/system/heap.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

class ByteInput {
public:
    ByteInput(const uint8_t* bytes, size_t size);
    ByteInput(platform::FileHandle file, size_t chunkSize);
    ByteInput(const ByteInput&) = delete;
    ByteInput& operator=(const ByteInput&) = delete;

    // Fills exactly count bytes; false when the input ends first or cannot be read.
    bool Read(void* target, size_t count) {
        if (static_cast<size_t>(end - next) >= count) {
            std::memcpy(target, next, count);
            next += count;
            return true;
        }
        return ReadSlow(static_cast<uint8_t*>(target), count);
    }
    // Passes over count bytes (past the end is allowed: the next read then fails).
    bool Skip(size_t count);
    bool ReadU16(uint16_t& value) {
        uint8_t b[2];
        if (!Read(b, 2)) {
            return false;
        }
        value = static_cast<uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool ReadI32(int32_t& value) {
        uint8_t b[4];
        if (!Read(b, 4)) {
            return false;
        }
        value = static_cast<int32_t>(uint32_t(b[0]) | (uint32_t(b[1]) << 8) |
                                     (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24));
        return true;
    }

private:
    bool ReadSlow(uint8_t* target, size_t count);
    bool Refill();

    const uint8_t* next;
    const uint8_t* end;
    platform::FileHandle file = platform::InvalidFile;
    platform::MappedBlock buffer;
};
