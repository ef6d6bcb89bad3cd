#pragma once
// One large output buffer in front of a C stream: the tool's writers append bytes here and the
// buffer goes out with one fwrite each time it fills, so no field costs a library call.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

class OutBuffer {
public:
    // With no stream the buffer only grows, which lets tests read what was written.
    explicit OutBuffer(std::FILE* stream, size_t capacity = size_t(1) << 20);
    ~OutBuffer();
    OutBuffer(const OutBuffer&) = delete;
    OutBuffer& operator=(const OutBuffer&) = delete;

    // Room for at least n more bytes; returns where they go. Finish with Commit.
    char* Reserve(size_t n) {
        if (capacity_ - used_ < n) {
            MakeRoom(n);
        }
        return data_.data() + used_;
    }
    void Commit(char* end) { used_ = size_t(end - data_.data()); }

    void Put(char c) { *Reserve(1) = c, ++used_; }
    void Write(std::string_view bytes);
    void WriteInt(long long value);

    // Sends what is buffered to the stream; false when a write failed now or earlier.
    bool Flush();
    bool Failed() const { return failed_; }
    std::string_view Pending() const { return std::string_view(data_.data(), used_); }

private:
    void MakeRoom(size_t n);

    std::FILE* stream_;
    std::string data_;
    size_t used_ = 0;
    size_t capacity_;
    bool failed_ = false;
};
