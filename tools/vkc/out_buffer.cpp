#include "tools/vkc/out_buffer.h"

#include <charconv>
#include <cstring>

OutBuffer::OutBuffer(std::FILE* stream, size_t capacity) : stream_(stream), capacity_(capacity) {
    data_.resize(capacity_);
}

OutBuffer::~OutBuffer() {
    Flush();
}

void OutBuffer::MakeRoom(size_t n) {
    if (stream_ != nullptr) {
        Flush();
    }
    if (capacity_ - used_ < n) {
        capacity_ = std::max(capacity_ * 2, used_ + n);
        data_.resize(capacity_);
    }
}

void OutBuffer::Write(std::string_view bytes) {
    char* out = Reserve(bytes.size());
    std::memcpy(out, bytes.data(), bytes.size());
    used_ += bytes.size();
}

void OutBuffer::WriteInt(long long value) {
    char* out = Reserve(24);
    Commit(std::to_chars(out, out + 24, value).ptr);
}

bool OutBuffer::Flush() {
    if (stream_ == nullptr || used_ == 0) {
        return !failed_;
    }
    if (!failed_ && std::fwrite(data_.data(), 1, used_, stream_) != used_) {
        failed_ = true;
    }
    used_ = 0;
    if (!failed_ && std::fflush(stream_) != 0) {
        failed_ = true;
    }
    return !failed_;
}
