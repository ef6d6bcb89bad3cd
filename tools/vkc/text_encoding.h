#pragma once
// Input in other encodings than UTF-8: a converter to UTF-8 from any encoding the system's
// iconv knows, and a guess of the encoding of some bytes.

#include <cstddef>
#include <string>
#include <string_view>

class EncodingConverter {
public:
    EncodingConverter() = default;
    ~EncodingConverter();
    EncodingConverter(const EncodingConverter&) = delete;
    EncodingConverter& operator=(const EncodingConverter&) = delete;

    // False when the system knows no encoding of that name.
    bool Open(std::string_view from);
    bool IsOpen() const { return handle_ != nullptr; }

    enum class Step {
        Done,       // all of the input was converted
        Incomplete, // it ends inside a character: the rest must wait for more input
        Full,       // the output has no more room
        Invalid,    // a byte sequence that is no character of the encoding
    };
    // Converts from in (advancing it) to out (advancing it), until one of the Steps.
    Step Convert(std::string_view& in, char*& out, char* outEnd);

private:
    void* handle_ = nullptr;
};

// Whether name stands for UTF-8 itself (any case, with or without the dash).
bool IsUtf8Name(std::string_view name);

// The encoding bytes are most likely in, as the system names it; empty when no guess can be
// made or when they look like UTF-8 or ASCII.
std::string GuessEncoding(std::string_view bytes);

// "UTF-16LE" or "UTF-16BE" where bytes start as UTF-16 without a byte order mark does (every
// other byte zero, as Latin letters and digits give), else empty.
std::string_view Utf16WithoutMark(std::string_view bytes);
