/*
 * Writes single fields of delimited text and reads such text back record by record. For each
 * record the reader skips comment lines, then tries to split one whole line with a vector scan;
 * when that gives up, it goes field by field, undoing quotes into a scratch buffer. Fields are
 * views into the text or that buffer, so they last only until the next record is read. Separator
 * detection runs the same reader over a sample once per candidate and compares how evenly the
 * records split.
 */
#include "tools/vkc/delimited.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "tools/vkc/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

namespace {

// The offset of the first byte from pos on that is a or b; text.size() when there is none.
size_t FindEitherPlain(std::string_view text, size_t pos, char a, char b) {
    const char* data = text.data();
    const size_t n = text.size();
    while (pos < n && data[pos] != a && data[pos] != b)
        ++pos;
    return pos;
}

#if defined(__SSE2__)
// Fields are short and many: one scan for both bytes, sixteen at a time while whole blocks are
// left, instead of a library call for each.
size_t FindEitherSse2(std::string_view text, size_t pos, char a, char b) {
    const char* data = text.data();
    const size_t n = text.size();
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    // pos must not be past n: the difference is unsigned and would wrap to a huge count.
    while (n - pos >= 16) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
        unsigned hits = unsigned(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, va), _mm_cmpeq_epi8(block, vb))));
        // Bit i stands for byte i of the block, so the lowest set bit is the earliest match: hits
        // of binary 100100 give pos + 2.
        if (hits != 0)
            return pos + size_t(std::countr_zero(hits));
        pos += 16;
    }
    // Fewer than 16 bytes are left, and a whole block loaded here would reach past the end of the
    // text.
    return FindEitherPlain(text, pos, a, b);
}
#endif

size_t FindEither(std::string_view text, size_t pos, char a, char b, RecordReader::Scan scan) {
#if defined(__SSE2__)
    if (scan != RecordReader::Scan::Plain)
        return FindEitherSse2(text, pos, a, b);
#else
    (void)scan;
#endif
    return FindEitherPlain(text, pos, a, b);
}

bool NeedsQuotes(const char16_t* text, size_t n, char separator, bool firstOnLine) {
    // RecordReader skips a line that starts with '#' as a comment; with a quote in front the field
    // is read back as data.
    if (firstOnLine && n > 0 && text[0] == '#')
        return true;
    for (size_t i = 0; i < n; ++i) {
        char16_t c = text[i];
        if (c == char16_t(separator) || c == '\n' || c == '\r' || c == '"')
            return true;
    }
    return false;
}

} // namespace

void WriteField(OutBuffer& out, const char16_t* text, char separator, bool firstOnLine) {
    // A null text is written as an empty field; n stays 0, so the pointer is not followed
    // afterwards.
    size_t n = 0;
    if (text != nullptr)
        while (text[n] != 0)
            ++n;
    if (!NeedsQuotes(text, n, separator, firstOnLine)) {
        // Three bytes a unit are enough: a unit on its own encodes to at most three, and a
        // surrogate pair takes four bytes for its two units.
        out.Commit(EncodeUtf8(text, n, out.Reserve(n * 3)));
        return;
    }
    // Quoted: each " doubles, so a unit takes at most 3 bytes.
    char* o = out.Reserve(n * 3 + 2);
    *o++ = '"';
    // Text between quotes is encoded in runs. For a"b the run a is written, then two quotes, then
    // the run b, giving "a""b": 6 bytes of the 11 reserved. Runs break only at a quote, so a
    // surrogate pair is never split.
    const char16_t* run = text;
    const char16_t* end = text + n;
    for (const char16_t* p = text; p < end; ++p) {
        if (*p == '"') {
            o = EncodeUtf8(run, size_t(p - run), o);
            *o++ = '"';
            *o++ = '"';
            run = p + 1;
        }
    }
    o = EncodeUtf8(run, size_t(end - run), o);
    *o++ = '"';
    out.Commit(o);
}

// The separator must have at least one character, since the scans search for its first byte.
RecordReader::RecordReader(std::string_view text, std::string_view separator, int32_t firstLine,
                           Scan scan)
    : text_(text), separator_(separator), scan_(scan), line_(firstLine) {}

size_t RecordReader::FieldEnd(size_t pos) const {
    for (;;) {
        // The scan finds only the separator's first byte, so a hit may be no separator at all.
        // With "||", the single bar in a|b||c is passed over and offset 3 is returned.
        size_t at = FindEither(text_, pos, separator_[0], '\n', scan_);
        if (at >= text_.size() || text_[at] == '\n' || SeparatorAt(at))
            return at;
        pos = at + 1;
    }
}

// Appends the field to scratch_ and records it as an offset and size, not a view, because scratch_
// may move while later fields are added. Returns false when the text ends before a closing quote;
// the field then holds all the rest.
bool RecordReader::ReadQuoted() {
    // pos_ is just past the opening quote.
    size_t start = scratch_.size();
    for (;;) {
        const char* at =
            static_cast<const char*>(std::memchr(text_.data() + pos_, '"', text_.size() - pos_));
        size_t close = at == nullptr ? text_.size() : size_t(at - text_.data());
        std::string_view piece = text_.substr(pos_, close - pos_);
        // A quoted field may run over several lines; its line feeds are counted so that later
        // records still get their right line numbers.
        for (char c : piece)
            line_ += c == '\n';
        scratch_.append(piece);
        if (at == nullptr) {
            pos_ = text_.size();
            spans_.push_back({true, start, scratch_.size() - start});
            return false;
        }
        pos_ = close + 1;
        // Two quotes in a row stand for one and the field goes on; a single one closes it.
        if (pos_ < text_.size() && text_[pos_] == '"') {
            scratch_.push_back('"');
            ++pos_;
            continue;
        }
        break;
    }
    // Anything between the closing quote and the field's end is kept as written.
    size_t tail = FieldEnd(pos_);
    // For "ab"cd the field becomes abcd. A CR is dropped only as part of the line's end, and only
    // after the closing quote, so one inside the quotes is kept.
    size_t keep = tail;
    if (keep > pos_ && (tail == text_.size() || text_[tail] == '\n') && text_[keep - 1] == '\r')
        --keep;
    scratch_.append(text_.substr(pos_, keep - pos_));
    pos_ = tail;
    spans_.push_back({true, start, scratch_.size() - start});
    return true;
}

RecordReader::Result RecordReader::Next() {
    // Comments are looked for only where a record would start, so a '#' at the start of a line
    // within a quoted field stays data.
    while (pos_ < text_.size() && text_[pos_] == '#') {
        const char* at =
            static_cast<const char*>(std::memchr(text_.data() + pos_, '\n', text_.size() - pos_));
        pos_ = at == nullptr ? text_.size() : size_t(at - text_.data()) + 1;
        line_ += at != nullptr;
    }
    if (pos_ >= text_.size())
        return Result::End;
    scratch_.clear();
    spans_.clear();
    fields_.clear();
    // Kept before reading moves line_ on: a record over several lines is known by its first.
    recordLine_ = line_;
    recordStart_ = pos_;
    blank_ = false;
#if defined(__SSE2__)
    // Asked once for the whole run; the 32-byte way may be called only where the processor has
    // AVX2.
    static const bool wide = __builtin_cpu_supports("avx2");
    bool split = scan_ == Scan::Fast && wide ? SplitPlainLineWide()
                 : scan_ != Scan::Plain      ? SplitPlainLine()
                                             : false;
#else
    bool split = scan_ != Scan::Plain && SplitPlainLine();
#endif
    // When no split was made, pos_ and line_ have not moved and fields_ is empty, so the general
    // way below starts the same record afresh.
    if (split) {
        blank_ = fields_.size() == 1 && fields_[0].empty();
        return Result::Record;
    }
    bool unclosed = false;
    for (;;) {
        if (pos_ < text_.size() && text_[pos_] == '"') {
            ++pos_;
            if (!ReadQuoted())
                unclosed = true;
        } else {
            size_t end = FieldEnd(pos_);
            size_t keep = end;
            if (keep > pos_ && (end == text_.size() || text_[end] == '\n') &&
                text_[keep - 1] == '\r')
                --keep;
            spans_.push_back({false, pos_, keep - pos_});
            pos_ = end;
        }
        if (pos_ >= text_.size())
            break;
        if (text_[pos_] == '\n') {
            ++pos_;
            ++line_;
            break;
        }
        // Another field follows each separator, even at the end of the text: "a," gives a and an
        // empty field.
        pos_ += separator_.size();
    }
    // The views are made only now that scratch_ has stopped growing; earlier ones could have been
    // left pointing at its old storage.
    fields_.reserve(spans_.size());
    for (const Span& span : spans_) {
        fields_.push_back(span.inScratch ? std::string_view(scratch_).substr(span.offset, span.size)
                                         : text_.substr(span.offset, span.size));
    }
    // A line holding just "" is not blank: its one field is empty but was quoted.
    blank_ = spans_.size() == 1 && !spans_[0].inScratch && spans_[0].size == 0;
    return unclosed ? Result::Unclosed : Result::Record;
}

// Nearly every record is one line of fields without quotes: its separators and its end are
// found in one scan, sixteen (or 32) bytes at a time. A field that starts with a quote, or a
// line that reaches into the last block of the text, is left to the general way.
[[gnu::always_inline]] inline int RecordReader::TakeMarks(uint64_t marks, size_t block,
                                                          size_t& fieldStart) {
    // Returns 1 when the record is complete, 0 when the next block is needed, and -1 when a field
    // starts with a quote. In a block at 0 holding ab,cd and a line feed, the marks at 2 and 5
    // give ab and cd, and pos_ becomes 6. fieldStart belongs to the caller, so a field can run on
    // from one block to the next.
    const char* data = text_.data();
    // marks & (marks - 1) clears the lowest set bit, so the marks are taken from left to right.
    for (; marks != 0; marks &= marks - 1) {
        size_t at = block + size_t(std::countr_zero(marks));
        if (at < fieldStart)
            continue; // within a separator of several characters
        char c = data[at];
        if (c == '"') {
            if (at == fieldStart)
                return -1;
            continue; // a quote inside a field is kept as written
        }
        if (c != '\n') {
            if (!SeparatorAt(at))
                continue;
            fields_.emplace_back(data + fieldStart, at - fieldStart);
            fieldStart = at + separator_.size();
            continue;
        }
        size_t keep = at;
        if (keep > fieldStart && data[keep - 1] == '\r')
            --keep;
        fields_.emplace_back(data + fieldStart, keep - fieldStart);
        pos_ = at + 1;
        ++line_;
        return 1;
    }
    return 0;
}

bool RecordReader::SplitPlainLine() {
#if defined(__SSE2__)
    const char* data = text_.data();
    const size_t n = text_.size();
    const __m128i separator = _mm_set1_epi8(separator_[0]);
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i quote = _mm_set1_epi8('"');
    size_t fieldStart = pos_;
    for (size_t block = pos_; n - block >= 16; block += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + block));
        unsigned marks = unsigned(_mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, separator), _mm_cmpeq_epi8(bytes, lineFeed)),
            _mm_cmpeq_epi8(bytes, quote))));
        int taken = TakeMarks(marks, block, fieldStart);
        if (taken > 0)
            return true;
        if (taken < 0)
            break;
    }
    // Fields already split off are dropped, since the general way reads the line again from its
    // start.
    fields_.clear();
#endif
    return false;
}

#if defined(__SSE2__)
// Compiled for AVX2 whatever the rest of the build targets, so callers must check the processor
// first, as Next does. A line that reaches into the last 31 bytes or fewer goes to the general
// way, not to the 16-byte one.
[[gnu::target("avx2")]] bool RecordReader::SplitPlainLineWide() {
    const char* data = text_.data();
    const size_t n = text_.size();
    const __m256i separator = _mm256_set1_epi8(separator_[0]);
    const __m256i lineFeed = _mm256_set1_epi8('\n');
    const __m256i quote = _mm256_set1_epi8('"');
    size_t fieldStart = pos_;
    for (size_t block = pos_; n - block >= 32; block += 32) {
        __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + block));
        uint32_t marks = uint32_t(_mm256_movemask_epi8(
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, separator),
                                            _mm256_cmpeq_epi8(bytes, lineFeed)),
                            _mm256_cmpeq_epi8(bytes, quote))));
        int taken = TakeMarks(marks, block, fieldStart);
        if (taken > 0)
            return true;
        if (taken < 0)
            break;
    }
    fields_.clear();
    return false;
}
#else
bool RecordReader::SplitPlainLineWide() {
    return SplitPlainLine();
}
#endif

BarLine SplitBarLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    size_t bar = line.find('|');
    if (bar == std::string_view::npos)
        return {line, std::string_view()};
    // Only the first bar splits: a|b|c gives a and b|c.
    return {line.substr(0, bar), line.substr(bar + 1)};
}

char DetectSeparator(std::string_view sample, bool* everyRecord) {
    constexpr char Candidates[] = {'\t', '|', ';', ','};
    constexpr size_t SampleRecordCount = 100;
    char best = 0;
    double bestShare = 0;
    std::vector<size_t> counts;
    for (char candidate : Candidates) {
        counts.clear();
        RecordReader reader(sample, candidate);
        // Counting stops at 100 records, at the end of the sample or at an unclosed quote, as when
        // the sample is cut inside a quoted field; that last record is not counted.
        while (counts.size() < SampleRecordCount && reader.Next() == RecordReader::Result::Record) {
            if (!reader.Blank() && !(reader.FieldCount() == 1 && IsCategoryLine(reader.Field(0)))) {
                // A|B lines split at their first '|' only: further ones belong to B.
                counts.push_back(candidate == '|' ? std::min<size_t>(reader.FieldCount(), 2)
                                                  : reader.FieldCount());
            }
        }
        // Without this the share below would divide by zero.
        if (counts.empty())
            continue;
        // The most common field count, and how many records have it.
        size_t mode = 0, modeTimes = 0;
        for (size_t count : counts) {
            size_t times = size_t(std::count(counts.begin(), counts.end(), count));
            // On a tie the larger field count wins: counts 2, 3, 3, 2 give 3 with a share of 0.5.
            if (times > modeTimes || (times == modeTimes && count > mode)) {
                mode = count;
                modeTimes = times;
            }
        }
        double share = double(modeTimes) / double(counts.size());
        // A candidate must split at least half of the records into the same two or more fields. If
        // 8 of 10 records have 3 fields, its share is 0.8. An equal share does not replace the
        // best, so the order of Candidates decides ties, tab first.
        if (mode >= 2 && share >= 0.5 && share > bestShare) {
            best = candidate;
            bestShare = share;
        }
    }
    if (everyRecord != nullptr)
        *everyRecord = best != 0 && bestShare == 1.0;
    return best;
}

// Slashes followed by nothing but blanks name no category, so such a line counts as an ordinary
// record.
bool IsCategoryLine(std::string_view field) {
    return field.size() > 2 && field.starts_with("//") && !CategoryName(field).empty();
}

std::string_view CategoryName(std::string_view field) {
    // Takes two characters off without looking at them, so the field should already be known to
    // start with "//"; a shorter field gives an empty name.
    field.remove_prefix(std::min<size_t>(field.size(), 2));
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
        field.remove_prefix(1);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t' || field.back() == '\r'))
        field.remove_suffix(1);
    return field;
}
