#include "tools/vkc/text_export.h"

#include <cstring>
#include <memory>
#include <string>

#include "files/course_records.h"
#include "tools/vkc/course_file.h"
#include "tools/vkc/delimited.h"
#include "tools/vkc/record_runs.h"
#include "tools/vkc/utf8.h"
#include "tools/vkc/visible_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

static_assert(StoredText::ReadAhead >= EncodeStoredReadAhead);

constexpr std::string_view Header =
    "#separator:tab\n#html:false\n#columns:Front\tBack\tDeck\tScore\n#deck column:3\n";

char16_t UnitAt(const uint8_t* units, size_t i) {
    return static_cast<char16_t>(units[2 * i] | (units[2 * i + 1] << 8));
}

// Whether a field of the stored text must be quoted (as WriteField decides): it holds a tab, a
// line break or a quote, or, first on its line, starts with '#'.
bool NeedsQuotes(const StoredText& text, bool firstOnLine) {
    const size_t n = text.length;
    if (firstOnLine && n > 0 && UnitAt(text.units, 0) == '#')
        return true;
#if defined(__SSE2__)
    // Eight units a step; lanes past the end (read ahead) do not count.
    for (size_t i = 0; i < n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.units + 2 * i));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\t')),
                                                       _mm_cmpeq_epi16(v, _mm_set1_epi16('\n'))),
                                          _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\r')),
                                                       _mm_cmpeq_epi16(v, _mm_set1_epi16('"'))));
        unsigned lanes = unsigned(_mm_movemask_epi8(hits));
        if (n - i < 8)
            lanes &= (1u << (2 * (n - i))) - 1;
        if (lanes != 0)
            return true;
    }
    return false;
#else
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = UnitAt(text.units, i);
        if (c == '\t' || c == '\n' || c == '\r' || c == '"')
            return true;
    }
    return false;
#endif
}

// Writes the field at o, which has FieldRoom(text.length) bytes, and returns its end.
constexpr size_t FieldRoom(size_t length) {
    return 3 * length + 2 + EncodeStoredSlack;
}

char* PutField(char* o, const StoredText& text, bool firstOnLine) {
    if (!NeedsQuotes(text, firstOnLine))
        return EncodeStoredUtf8(text.units, text.length, o);
    // Quoted: each " doubles, which the room of three bytes a unit holds.
    *o++ = '"';
    size_t run = 0;
    for (size_t i = 0; i < text.length; ++i) {
        if (UnitAt(text.units, i) == '"') {
            o = EncodeStoredUtf8(text.units + 2 * run, i - run, o);
            *o++ = '"';
            *o++ = '"';
            run = i + 1;
        }
    }
    o = EncodeStoredUtf8(text.units + 2 * run, text.length - run, o);
    *o++ = '"';
    return o;
}

// Writes nothing: the first read only finds whether the file loads.
class CheckWriter final : public RunWriter {
public:
    void Resume(const StoredText*) override {}
    bool Writes() const override { return false; }
    bool OnLesson(const StoredText&) override { return true; }
    bool OnEntry(const StoredText&, const StoredText&, int32_t) override { return true; }
};

// Keeps nothing of the current lesson and direction records, which the text does not show.
class NoEnd final : public CourseRecordSink {
public:
    bool OnLesson(const StoredText&) override { return true; }
    bool OnEntry(const StoredText&, const StoredText&, int32_t) override { return true; }
    void OnCurrentLesson(int32_t) override {}
    void OnDirection(int32_t) override {}
};

// Writes each entry's line into its run's buffer; the lesson's name field is made once per
// lesson (and once more for a run that starts among its entries).
class ExportWriter final : public RunWriter {
public:
    explicit ExportWriter(OutBuffer& out) : out_(out) {}

    void Resume(const StoredText* lesson) override {
        if (lesson != nullptr)
            OnLesson(*lesson);
    }
    bool OnLesson(const StoredText& name) override {
        lessonField_.resize(FieldRoom(name.length));
        lessonField_.resize(
            size_t(PutField(lessonField_.data(), name, false) - lessonField_.data()));
        return true;
    }
    bool OnEntry(const StoredText& a, const StoredText& b, int32_t score) override {
        char* o = out_.Reserve(FieldRoom(a.length) + FieldRoom(b.length) + lessonField_.size() +
                               OutBuffer::IntRoom + 4);
        o = PutField(o, a, true);
        *o++ = '\t';
        o = PutField(o, b, false);
        *o++ = '\t';
        std::memcpy(o, lessonField_.data(), lessonField_.size());
        o += lessonField_.size();
        *o++ = '\t';
        o = OutBuffer::PutInt(o, score);
        *o++ = '\n';
        out_.Commit(o);
        return true;
    }

private:
    OutBuffer& out_;
    std::string lessonField_;
};

bool Refused(LoadOutcome outcome, std::string_view file, const std::string& reason,
             OutBuffer& err) {
    if (outcome == LoadOutcome::Loaded)
        return false;
    err.Write("vkc: ");
    WriteVisible(file, err);
    err.Write(": " + reason + "; nothing exported\n");
    return true;
}

} // namespace

int RunTextExport(std::string_view file, OutBuffer& out, OutBuffer& err, const RunSplit& split) {
    std::string reason;
    NoEnd end;
    LoadOutcome outcome = WriteCourseRuns(
        file, reason, end, [](OutBuffer&) { return std::make_unique<CheckWriter>(); }, out, split);
    if (Refused(outcome, file, reason, err))
        return outcome == LoadOutcome::Failed ? 1 : 2;
    out.Write(Header);
    // The file was read whole a moment ago; one that changed since is reported all the same.
    outcome = WriteCourseRuns(
        file, reason, end, [](OutBuffer& lines) { return std::make_unique<ExportWriter>(lines); },
        out, split);
    if (Refused(outcome, file, reason, err))
        return outcome == LoadOutcome::Failed ? 1 : 2;
    return 0;
}
