#pragma once
// Buffered input for the course reader: a block of memory, or a file read in large chunks.
// Whole records are looked at in place: Peek makes the next bytes lie together in the buffer,
// which always has ReadAhead readable bytes after them, so that texts can be taken in whole
// blocks.

#include "platform/system/file.h"
#include "platform/system/heap.h"

#include <cstddef>
#include <cstdint>

// Little-endian values of the file at any address.
inline uint16_t U16At(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}
inline int32_t I32At(const uint8_t* at) {
    return static_cast<int32_t>(uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) |
                                (uint32_t(at[3]) << 24));
}

class ByteInput {
public:
    static constexpr size_t ReadAhead = 64;

    // Works on a copy of the bytes, with the read-ahead room behind it.
    ByteInput(const uint8_t* bytes, size_t size);
    // chunkSize is also the most that one Peek can ask for.
    ByteInput(platform::FileHandle file, size_t chunkSize);
    ByteInput(const ByteInput&) = delete;
    ByteInput& operator=(const ByteInput&) = delete;

    // The next count bytes, together, without taking them; null when the input ends first or
    // cannot be read. Pointers from an earlier Peek are then no longer valid.
    const uint8_t* Peek(size_t count) {
        if (static_cast<size_t>(end - next) >= count)
            return next;
        return PeekSlow(count);
    }
    // Takes count bytes that the last Peek showed.
    void Consume(size_t count) { next += count; }
    // Passes over count bytes (past the end is allowed: the next read then fails).
    bool Skip(size_t count);
    bool ReadU16(uint16_t& value) {
        const uint8_t* b = Peek(2);
        if (b == nullptr)
            return false;
        value = U16At(b);
        next += 2;
        return true;
    }
    bool ReadI32(int32_t& value) {
        const uint8_t* b = Peek(4);
        if (b == nullptr)
            return false;
        value = I32At(b);
        next += 4;
        return true;
    }

private:
    const uint8_t* PeekSlow(size_t count);

    const uint8_t* next = nullptr;
    const uint8_t* end = nullptr;
    platform::FileHandle file = platform::InvalidFile;
    size_t capacity = 0; // bytes the buffer holds, apart from the read-ahead room
    platform::MappedBlock buffer;
};
