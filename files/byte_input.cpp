#include "files/byte_input.h"

#include <cstring>

ByteInput::ByteInput(const uint8_t* bytes, size_t size) : buffer(size + ReadAhead) {
    if (buffer.Data() != nullptr) {
        if (size > 0)
            std::memcpy(buffer.Data(), bytes, size);
        next = buffer.Data();
        end = next + size;
    }
}

ByteInput::ByteInput(platform::FileHandle file, size_t chunkSize)
    : file(file), capacity(chunkSize), buffer(chunkSize + ReadAhead) {}

const uint8_t* ByteInput::PeekSlow(size_t count) {
    if (file == platform::InvalidFile || buffer.Data() == nullptr || count > capacity)
        return nullptr;
    // The bytes not yet taken move to the front; the rest of the buffer is filled behind them.
    size_t held = static_cast<size_t>(end - next);
    if (held > 0 && next != buffer.Data())
        std::memmove(buffer.Data(), next, held);
    next = buffer.Data();
    end = next + held;
    while (held < count) {
        size_t done = 0;
        if (!platform::ReadFile(file, buffer.Data() + held, capacity - held, &done) || done == 0)
            return nullptr;
        held += done;
        end = next + held;
    }
    return next;
}

bool ByteInput::Skip(size_t count) {
    size_t held = static_cast<size_t>(end - next);
    if (count <= held) {
        next += count;
        return true;
    }
    next = end;
    count -= held;
    if (file == platform::InvalidFile)
        return true; // past the end of memory: the next read fails
    return platform::SeekFile(file, static_cast<int64_t>(count));
}
