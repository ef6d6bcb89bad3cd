#pragma once
// Text read from a stream in large pieces and handed out as runs of whole lines, so that an
// import of any size needs only a piece's worth of memory for its input.

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "platform/system/heap.h"

class LineInput {
public:
    explicit LineInput(std::FILE* stream, size_t pieceSize = size_t(1) << 20);

    // Appends the next piece of the stream; false when nothing more came (the end, or an
    // error: see AtEnd and Failed).
    bool ReadMore();
    // The text not yet consumed, up to and including its last line feed; at the end of the
    // stream, all of it.
    std::string_view Lines() const;
    // The text not yet consumed, whole lines or not.
    std::string_view Pending() const { return std::string_view(Text() + start_, used_ - start_); }
    void Consume(size_t bytes) { start_ += bytes; }
    // From now on a carriage return ends a line as a line feed does (for text whose lines end
    // with CR alone): each becomes a line feed, in what is held and in what comes.
    void EndLinesAtCarriageReturns();
    bool AtEnd() const { return end_; }
    bool Failed() const { return failed_; }

private:
    const char* Text() const { return reinterpret_cast<const char*>(buffer_.Data()); }

    std::FILE* stream_;
    size_t pieceSize_;
    // Pages straight from the system (huge pages for the usual piece of 1 MiB and more): the
    // buffer is filled again and again, and costs its page faults once.
    platform::MappedBlock buffer_;
    size_t used_ = 0;
    size_t start_ = 0;
    bool end_ = false;
    bool carriageReturnsEndLines_ = false;
    bool failed_ = false;
};
