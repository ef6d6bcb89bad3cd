#pragma once
// Texts as JSON string literals for `vkc dump`: quoted, in UTF-8, with \" \\ \n \r \t, \u00XX
// for the other control characters (DEL and C1 too), \uDXXX for a lone surrogate, and \uXXXX
// for the characters that reorder or hide text on a terminal (bidirectional controls, line and
// paragraph separators, the byte order mark), so that every code unit of the course stays
// visible and no text changes how the lines around it show.

#include <cstddef>
#include <cstdint>
#include <vector>

// Bytes past a text's end that PutJsonString may read (it looks at whole blocks of units).
constexpr size_t JsonReadAhead = 64;

// Bytes that PutJsonString may use for a text of length units: six a unit at most (\uXXXX),
// the quotes, and what a block store may reach past the end.
constexpr size_t JsonRoom(size_t length) {
    return length * 6 + 2 + 32;
}

// How letters beyond ASCII are turned into UTF-8: Plain one unit at a time, in portable code;
// Vector eight units at a time with byte shuffles (SSSE3), Wide sixteen (AVX2), where the
// processor has them. All give the same bytes; PutJsonString takes the fastest one available.
enum class JsonPath : uint8_t { Plain, Vector, Wide };
bool JsonPathAvailable(JsonPath path);

// Writes a text of length little-endian 16-bit units, at any address, as a JSON literal at
// out, which has JsonRoom(length) bytes, and returns the end of it. The text ends after length
// units or at its first NUL, as a course's texts do. JsonReadAhead bytes after the units must
// be readable.
char* PutJsonString(char* out, const uint8_t* units, size_t length);
// The same on a given path, which must be available.
char* PutJsonStringOn(JsonPath path, char* out, const uint8_t* units, size_t length);

// Two texts, each as PutJsonString writes it, with a space between them, at out, which has
// JsonRoom(aLength) + 1 + JsonRoom(bLength) bytes: an entry's texts in one call. A caller that
// writes many takes the writer once, and no call chooses the path again.
using JsonPairWriter = char* (*)(char* out, const uint8_t* a, size_t aLength, const uint8_t* b,
                                 size_t bLength);
JsonPairWriter BestJsonPairWriter();
// The same on a given path, which must be available.
JsonPairWriter JsonPairWriterOn(JsonPath path);

// A text of the course in memory (NUL-terminated UTF-16, or none for an empty text) as
// PutJsonString takes it: little-endian units with the read-ahead behind them.
class JsonUnits {
public:
    void Fill(const char16_t* text);
    const uint8_t* Units() const { return bytes_.data(); }
    size_t Length() const { return length_; }

private:
    std::vector<uint8_t> bytes_;
    size_t length_ = 0;
};
