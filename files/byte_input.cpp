#include "files/byte_input.h"

ByteInput::ByteInput(const uint8_t* bytes, size_t size) : next(bytes), end(bytes + size) {}

ByteInput::ByteInput(platform::FileHandle file, size_t chunkSize)
    : next(nullptr), end(nullptr), file(file), buffer(chunkSize) {}

bool ByteInput::Refill() {
    if (file == platform::InvalidFile) {
        return false;
    }
    size_t done = 0;
    if (buffer.Data() == nullptr ||
        !platform::ReadFile(file, buffer.Data(), buffer.Size(), &done) || done == 0) {
        return false;
    }
    next = buffer.Data();
    end = next + done;
    return true;
}

bool ByteInput::ReadSlow(uint8_t* target, size_t count) {
    while (count > 0) {
        if (next == end && !Refill()) {
            return false;
        }
        size_t take =
            static_cast<size_t>(end - next) < count ? static_cast<size_t>(end - next) : count;
        std::memcpy(target, next, take);
        next += take;
        target += take;
        count -= take;
    }
    return true;
}

bool ByteInput::Skip(size_t count) {
    size_t held = static_cast<size_t>(end - next);
    if (count <= held) {
        next += count;
        return true;
    }
    next = end;
    count -= held;
    if (file == platform::InvalidFile) {
        return true; // past the end of memory: the next read fails
    }
    return platform::SeekFile(file, static_cast<int64_t>(count));
}
