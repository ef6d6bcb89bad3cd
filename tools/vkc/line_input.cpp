#include "tools/vkc/line_input.h"

LineInput::LineInput(std::FILE* stream, size_t pieceSize)
    : stream_(stream), pieceSize_(pieceSize) {}

bool LineInput::ReadMore() {
    if (end_) {
        return false;
    }
    if (start_ > 0) {
        text_.erase(0, start_);
        start_ = 0;
    }
    size_t old = text_.size();
    text_.resize(old + pieceSize_);
    size_t got = std::fread(text_.data() + old, 1, pieceSize_, stream_);
    text_.resize(old + got);
    if (got < pieceSize_) {
        end_ = true;
        failed_ = std::ferror(stream_) != 0;
    }
    return got > 0;
}

std::string_view LineInput::Lines() const {
    std::string_view rest = std::string_view(text_).substr(start_);
    if (end_) {
        return rest;
    }
    size_t last = rest.rfind('\n');
    return last == std::string_view::npos ? std::string_view() : rest.substr(0, last + 1);
}
