#pragma once
// Fields of delimited text lines: quoting on the way out, splitting on the way in, and the
// bulk-add A|B line rule.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/vkc/out_buffer.h"

// Appends text (NUL-terminated UTF-16, or none) as one field in UTF-8. A field that holds the
// separator, a line break or a double quote is quoted: " around it, "" for each " inside. The
// first field of a line is also quoted when it starts with '#', so that no entry reads back as a
// header line. A lone surrogate becomes U+FFFD.
void WriteField(OutBuffer& out, const char16_t* text, char separator, bool firstOnLine);

// Splits UTF-8 text into records of fields. The separator is a string of any length (without
// quotes and line breaks). A record ends at a line feed outside quotes; a carriage return
// right before that line feed is dropped. A field that starts with " runs to the
// next lone " and may hold separators and line breaks; "" inside stands for one ". A line that
// starts with '#' is a comment and no record.
class RecordReader {
public:
    enum class Result { End, Record, Unclosed };
    // Fast: 32 bytes at a time where the processor can (AVX2), else sixteen; Narrow: sixteen
    // bytes at a time (SSE2) even there; Plain: a byte at a time. All read the same records (the
    // tests hold them to it).
    enum class Scan { Fast, Narrow, Plain };

    RecordReader(std::string_view text, std::string_view separator, int32_t firstLine = 1,
                 Scan scan = Scan::Fast);
    RecordReader(std::string_view text, char separator, int32_t firstLine = 1,
                 Scan scan = Scan::Fast)
        : RecordReader(text, std::string_view(&separator, 1), firstLine, scan) {}

    // Reads the next record. Unclosed: a quoted field ran to the end of the text.
    Result Next();
    int32_t Line() const { return recordLine_; }        // line on which the record starts
    size_t RecordStart() const { return recordStart_; } // offset of the record in the text
    size_t RecordEnd() const { return pos_; }           // offset after it (and its line feed)
    int32_t NextLine() const { return line_; }          // line on which the next record starts
    bool Blank() const { return blank_; }               // an empty line
    size_t FieldCount() const { return fields_.size(); }
    std::string_view Field(size_t index) const { return fields_[index]; }

private:
    struct Span {
        bool inScratch;
        size_t offset;
        size_t size;
    };

    bool ReadQuoted(); // false when the text ends inside the quotes
    // Fills fields_ straight from the text; false (nothing taken) when the general way must
    // read the record.
    bool SplitPlainLine();
    bool SplitPlainLineWide(); // the same 32 bytes at a time (AVX2)
    // Takes the separators, line feeds and quotes that marks has bits for in the bytes from
    // block on: 1 when the line ended, -1 when the general way must read it, 0 to go on.
    int TakeMarks(uint64_t marks, size_t block, size_t& fieldStart);
    // The offset of the next separator or line feed from pos on; text_.size() when none.
    size_t FieldEnd(size_t pos) const;
    bool SeparatorAt(size_t pos) const {
        return separator_.size() == 1 || text_.compare(pos, separator_.size(), separator_) == 0;
    }

    std::string_view text_;
    size_t pos_ = 0;
    std::string separator_;
    Scan scan_;
    int32_t line_;
    int32_t recordLine_ = 0;
    size_t recordStart_ = 0;
    bool blank_ = false;
    std::string scratch_;
    std::vector<Span> spans_;
    std::vector<std::string_view> fields_;
};

// The bulk-add rule for one line (without its line feed): one carriage return at its end is
// dropped, A is the text before the first '|', B everything after it, further '|' included.
// Without a '|' the whole line is A and B is empty.
struct BarLine {
    std::string_view a;
    std::string_view b;
};
BarLine SplitBarLine(std::string_view line);

// The separator of text without a header: among tab, '|', ';' and ',' the one that splits the
// records of sample (whole lines, quotes respected) into the steadiest number of fields, two
// or more, shared by at least half of them ('|' as A|B lines do: at the first '|' only).
// Where several are as steady, the one that is rarer in ordinary text wins (in that order): a
// common character is more often steady by chance. 0 when none is.
// Lines that start with "//" (category lines) count for none. everyRecord, when given, tells
// whether every record has that number of fields.
char DetectSeparator(std::string_view sample, bool* everyRecord = nullptr);

// A category line (a line of one field that starts with "//") names the lesson of the lines
// after it: its name, the text after the slashes without spaces around it.
bool IsCategoryLine(std::string_view field);
std::string_view CategoryName(std::string_view field);
