/*
 * Keeps the unconsumed text of a C stream between start_ and used_ in one growing buffer. A caller
 * alternates ReadMore, Lines and Consume. ReadMore may shift or reallocate the held bytes, so
 * views taken before it must not be used after it.
 */
#include "tools/vkc/line_input.h"

#include <algorithm>
#include <cstring>

LineInput::LineInput(std::FILE* stream, size_t pieceSize)
    : stream_(stream), pieceSize_(pieceSize > 0 ? pieceSize : 1) {}

bool LineInput::ReadMore() {
    if (end_)
        return false;
    if (start_ > 0) {
        std::memmove(buffer_.Data(), buffer_.Data() + start_, used_ - start_);
        used_ -= start_;
        start_ = 0;
    }
    if (buffer_.Size() - used_ < pieceSize_) {
        // Room for the text held and one more piece, doubling so that a long line costs few moves.
        size_t wanted = std::max(used_ + pieceSize_, 2 * buffer_.Size());
        if (wanted < platform::HugePageSize && pieceSize_ >= (size_t(1) << 20))
            wanted = platform::HugePageSize;
        if (!buffer_.Resize(wanted, used_)) {
            end_ = true;
            failed_ = true;
            return false;
        }
    }
    size_t got = std::fread(buffer_.Data() + used_, 1, pieceSize_, stream_);
    if (carriageReturnsEndLines_) {
        std::replace(buffer_.Data() + used_, buffer_.Data() + used_ + got, uint8_t('\r'),
                     uint8_t('\n'));
    }
    used_ += got;
    // fread returns less than a full piece only at the end of the stream or on an error, so a
    // short count ends the reading and ferror tells the two apart.
    if (got < pieceSize_) {
        end_ = true;
        failed_ = std::ferror(stream_) != 0;
    }
    return got > 0;
}

std::string_view LineInput::Lines() const {
    std::string_view rest = Pending();
    if (end_)
        return rest;
    // With "ab\ncd" held, rfind gives 2 and three bytes go out; "cd" waits for more input.
    size_t last = rest.rfind('\n');
    return last == std::string_view::npos ? std::string_view() : rest.substr(0, last + 1);
}

void LineInput::EndLinesAtCarriageReturns() {
    carriageReturnsEndLines_ = true;
    std::replace(buffer_.Data() + start_, buffer_.Data() + used_, uint8_t('\r'), uint8_t('\n'));
}
