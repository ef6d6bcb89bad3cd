#pragma once
// One large output buffer in front of a C stream: the tool's writers append bytes here and the
// buffer goes out with one fwrite each time it fills, so no field costs a library call.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/system/heap.h"

class OutBuffer {
public:
    // With no stream the buffer only grows, which lets tests read what was written. The
    // default stays in the second-level cache, so what is written is still there to be sent.
    explicit OutBuffer(std::FILE* stream, size_t capacity = platform::HugePageSize);
    ~OutBuffer();
    OutBuffer(const OutBuffer&) = delete;
    OutBuffer& operator=(const OutBuffer&) = delete;

    // Room for at least n more bytes; returns where they go. Finish with Commit.
    char* Reserve(size_t n) {
        if (capacity_ - used_ < n)
            MakeRoom(n);
        return Base() + used_;
    }
    void Commit(char* end) { used_ = size_t(end - Base()); }

    void Put(char c) { *Reserve(1) = c, ++used_; }
    void Write(std::string_view bytes) {
        char* out = Reserve(bytes.size());
        if (!bytes.empty())
            std::memcpy(out, bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    void WriteInt(long long value) { Commit(PutInt(Reserve(IntRoom), value)); }

    // Writes value in decimal at out, which has IntRoom bytes, and returns the end.
    static constexpr size_t IntRoom = 20;
    static char* PutInt(char* out, long long value) {
        if (std::endian::native == std::endian::little && value >= 0 && value < 1000) {
            // Scores are 0, 50 or 100 nearly always, in no order: no conversion call and no
            // branch on the number of digits. The three digits go into one word, the leading
            // zeros are shifted out, and four bytes are stored (within IntRoom).
            auto v = static_cast<uint32_t>(value);
            uint32_t digits = 1 + (v >= 10) + (v >= 100);
            uint32_t word =
                (0x303030u | (v / 100) | (v / 10 % 10) << 8 | (v % 10) << 16) >> (8 * (3 - digits));
            std::memcpy(out, &word, sizeof word);
            return out + digits;
        }
        return PutLongInt(out, value);
    }

    // Bytes made elsewhere, in a buffer of their own: with a stream they go out at once, after
    // what is buffered, without being copied here.
    void WriteThrough(std::string_view bytes);
    // Forgets what is buffered (of a buffer without a stream, once its bytes were taken).
    void Clear() { used_ = 0; }

    // Sends what is buffered to the stream; false when a write failed now or earlier.
    bool Flush();
    bool Failed() const { return failed_; }
    std::string_view Pending() const { return std::string_view(Base(), used_); }

private:
    void MakeRoom(size_t n);
    static char* PutLongInt(char* out, long long value);
    char* Base() const { return reinterpret_cast<char*>(data_.Data()); }

    std::FILE* stream_;
    platform::MappedBlock data_;
    size_t used_ = 0;
    size_t capacity_;
    bool failed_ = false;
};
