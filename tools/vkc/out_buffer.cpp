/*
 * Holds the slow paths behind the inline writers: making room, converting longer integers, and
 * sending bytes to the stream. The first failed write sets failed_ for good, and later bytes are
 * dropped instead of sent.
 */
#include "tools/vkc/out_buffer.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

OutBuffer::OutBuffer(std::FILE* stream, size_t capacity)
    : stream_(stream), data_(capacity > 0 ? capacity : 1), capacity_(data_.Size()) {
    if (data_.Data() == nullptr)
        std::abort(); // the tool cannot run without memory for its output
}

OutBuffer::~OutBuffer() {
    Flush();
}

void OutBuffer::MakeRoom(size_t n) {
    if (stream_ != nullptr)
        Flush();
    if (capacity_ - used_ < n) {
        // Reached with a stream only when n exceeds the whole capacity. Without one, 4000 of 4096
        // bytes used and 200 wanted give max(8192, 4200) = 8192.
        size_t wanted = std::max(capacity_ * 2, used_ + n);
        if (!data_.Resize(wanted, used_))
            std::abort();
        capacity_ = data_.Size();
    }
}

char* OutBuffer::PutLongInt(char* out, long long value) {
    // The longest value, LLONG_MIN, has 19 digits and a sign, which fills IntRoom exactly.
    return std::to_chars(out, out + IntRoom, value).ptr;
}

void OutBuffer::WriteThrough(std::string_view bytes) {
    // Small pieces are cheaper copied than written on their own.
    if (stream_ == nullptr || bytes.size() < 4096) {
        Write(bytes);
        return;
    }
    Flush();
    if (!failed_ && std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size())
        failed_ = true;
}

bool OutBuffer::Flush() {
    if (stream_ == nullptr || used_ == 0)
        return !failed_;
    if (!failed_ && std::fwrite(Base(), 1, used_, stream_) != used_)
        failed_ = true;
    // Emptied after a failure too, so MakeRoom still gains room and the buffer does not grow.
    used_ = 0;
    if (!failed_ && std::fflush(stream_) != 0)
        failed_ = true;
    return !failed_;
}
