/*
 * Reads the stream a piece at a time into one buffer, where the bytes from start_ to used_ are the
 * text not yet consumed. ReadMore appends behind them, Lines shows the part that ends in a line
 * feed, and Consume moves start_ past what was taken. With a converter set, the bytes go through
 * raw_ and ConvertRaw appends them as UTF-8. ReadMore may move the text held, so views from Lines
 * and Pending must not be used after it. A failure sets end_ together with failed_, which stops
 * further reading.
 */
#include "tools/vkc/line_input.h"

#include <algorithm>
#include <cstring>

#include "tools/vkc/text_encoding.h"

// A piece of 0 would never give a short read, so the end would never be noticed; it becomes 1.
LineInput::LineInput(std::FILE* stream, size_t pieceSize)
    : stream_(stream), pieceSize_(pieceSize > 0 ? pieceSize : 1) {}

bool LineInput::MakeRoom(size_t bytes) {
    // Consumed bytes are dropped before any growth: with start_ 900 and used_ 1000, 100 bytes move
    // to the front and used_ becomes 100.
    if (start_ > 0) {
        std::memmove(buffer_.Data(), buffer_.Data() + start_, used_ - start_);
        used_ -= start_;
        start_ = 0;
    }
    if (buffer_.Size() - used_ >= bytes)
        return true;
    // Room for the text held and one more piece, doubling so that a long line costs few moves.
    size_t wanted = std::max(used_ + bytes, 2 * buffer_.Size());
    if (wanted < platform::HugePageSize && pieceSize_ >= (size_t(1) << 20))
        wanted = platform::HugePageSize;
    if (!buffer_.Resize(wanted, used_)) {
        end_ = true;
        failed_ = true;
        return false;
    }
    return true;
}

platform::MappedBlock LineInput::HandOver(platform::MappedBlock block) {
    std::string_view rest = Pending();
    size_t wanted = rest.size() + pieceSize_;
    if (wanted < platform::HugePageSize && pieceSize_ >= (size_t(1) << 20))
        wanted = platform::HugePageSize;
    if (block.Size() < wanted && !block.Resize(wanted, 0)) {
        end_ = true;
        failed_ = true;
        return platform::MappedBlock();
    }
    if (!rest.empty())
        std::memcpy(block.Data(), rest.data(), rest.size());
    // The rest must be copied before this swap: rest points into the old buffer, which goes to the
    // caller as block.
    std::swap(buffer_, block);
    used_ = rest.size();
    start_ = 0;
    return block;
}

bool LineInput::ConvertRaw() {
    std::string_view in = raw_;
    for (;;) {
        // A byte of most encodings becomes at most three of UTF-8.
        if (!MakeRoom(in.size() * 3 + 16))
            return false;
        char* out = reinterpret_cast<char*>(buffer_.Data()) + used_;
        char* outStart = out;
        EncodingConverter::Step step =
            converter_->Convert(in, out, reinterpret_cast<char*>(buffer_.Data()) + buffer_.Size());
        int32_t lineFeeds = int32_t(std::count(outStart, out, '\n'));
        used_ += size_t(out - outStart);
        if (step == EncodingConverter::Step::Full)
            continue;
        // A character cut off at the end of a piece is an error only at the end of the stream, so
        // ReadMore sets end_ before it converts.
        if (step == EncodingConverter::Step::Invalid ||
            (step == EncodingConverter::Step::Incomplete && end_)) {
            unconvertible_ = true;
            unconvertibleLine_ = convertedLines_ + lineFeeds + 1;
            // The part of the line before the bad bytes is no line to read.
            std::string_view held = Pending();
            size_t lastLine = held.rfind('\n');
            used_ = start_ + (lastLine == std::string_view::npos ? 0 : lastLine + 1);
            end_ = true;
            failed_ = true;
            return false;
        }
        convertedLines_ += lineFeeds;
        // The bytes of an unfinished character stay in raw_, and the next piece is read behind
        // them.
        raw_.erase(0, raw_.size() - in.size());
        return true;
    }
}

bool LineInput::ReadMore() {
    if (end_)
        return false;
    size_t got = 0;
    if (converter_ != nullptr) {
        size_t held = raw_.size();
        raw_.resize(held + pieceSize_);
        got = std::fread(raw_.data() + held, 1, pieceSize_, stream_);
        raw_.resize(held + got);
        if (got < pieceSize_) {
            end_ = true;
            failed_ = std::ferror(stream_) != 0;
        }
        // Measured from start_ because MakeRoom may slide the text to the front while converting.
        size_t before = used_ - start_;
        if (!ConvertRaw())
            return false;
        size_t after = used_ - start_;
        if (carriageReturnsEndLines_) {
            std::replace(buffer_.Data() + start_ + before, buffer_.Data() + used_, uint8_t('\r'),
                         uint8_t('\n'));
        }
        // True even if the bytes read made no whole character yet, so the caller may find no new
        // line.
        return after > before || got > 0;
    }
    if (!MakeRoom(pieceSize_))
        return false;
    got = std::fread(buffer_.Data() + used_, 1, pieceSize_, stream_);
    if (carriageReturnsEndLines_) {
        std::replace(buffer_.Data() + used_, buffer_.Data() + used_ + got, uint8_t('\r'),
                     uint8_t('\n'));
    }
    used_ += got;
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
    size_t last = rest.rfind('\n');
    return last == std::string_view::npos ? std::string_view() : rest.substr(0, last + 1);
}

void LineInput::EndLinesAtCarriageReturns() {
    carriageReturnsEndLines_ = true;
    std::replace(buffer_.Data() + start_, buffer_.Data() + used_, uint8_t('\r'), uint8_t('\n'));
}

// Call this before EndLinesAtCarriageReturns, which would otherwise change single bytes of text
// still in the other encoding. A failed conversion shows in Failed and Unconvertible.
void LineInput::ConvertWith(EncodingConverter& converter) {
    converter_ = &converter;
    raw_.assign(Pending());
    used_ = start_;
    ConvertRaw();
}
