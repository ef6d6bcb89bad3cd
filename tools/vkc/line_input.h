#pragma once
// Text read from a stream in large pieces and handed out as runs of whole lines, so that an
// import of any size needs only a piece's worth of memory for its input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/system/heap.h"

class EncodingConverter;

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
    // Goes on in block (any size, or none), the text not yet consumed moved there, and returns
    // the room read into so far, whose text stays where it was. On failure (no memory) the
    // input ends as failed, and an empty block comes back: the text stays where it was too.
    platform::MappedBlock HandOver(platform::MappedBlock block);
    // From now on a carriage return ends a line as a line feed does (for text whose lines end
    // with CR alone): each becomes a line feed, in what is held and in what comes.
    void EndLinesAtCarriageReturns();
    // From now on the text not yet consumed, and all that comes, is in the encoding that
    // converter reads, and is handed out in UTF-8. converter must outlive the input.
    void ConvertWith(EncodingConverter& converter);
    bool AtEnd() const { return end_; }
    bool Failed() const { return failed_; }
    // The stream held bytes that are no text in the converter's encoding (Failed is then set);
    // the number of the line they are on, counted from the first converted one.
    bool Unconvertible() const { return unconvertible_; }
    int32_t UnconvertibleLine() const { return unconvertibleLine_; }

private:
    const char* Text() const { return reinterpret_cast<const char*>(buffer_.Data()); }
    bool MakeRoom(size_t bytes);
    // Converts what raw_ holds onto the end of the buffer.
    bool ConvertRaw();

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
    EncodingConverter* converter_ = nullptr;
    std::string raw_;            // read but not yet converted
    int32_t convertedLines_ = 0; // line feeds converted so far
    bool unconvertible_ = false;
    int32_t unconvertibleLine_ = 0;
};
