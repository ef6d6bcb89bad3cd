#include "tools/vkc/import_entries.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "files/course_format.h"
#include "files/record_output.h"
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "platform/system/utf.h"
#include "tools/vkc/cloze.h"
#include "tools/vkc/import_html.h"
#include "tools/vkc/import_target.h"
#include "tools/vkc/utf8.h"
#include "tools/vkc/visible_text.h"

namespace {

// from_chars takes no leading '+', so one is removed first. The whole text must be used up: "+5"
// gives 5, while "3.5", "5 " and a number too large for int32_t fail.
bool ParseScore(std::string_view text, int32_t& score) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), score);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

// ParseScore for the usual score of one to three digits, where four bytes from the text's
// start may be read: no loop whose end (at one, two or three digits, in no order) is
// mispredicted. False where it cannot tell: the general way then reads the text.
bool ParseShortScore(std::string_view text, bool readAhead, int32_t& score) {
    if (!readAhead || text.empty() || text.size() > 3)
        return false;
    uint32_t word;
    std::memcpy(&word, text.data(), sizeof word);
    uint32_t d0 = (word & 0xFF) - '0';
    uint32_t d1 = (word >> 8 & 0xFF) - '0';
    uint32_t d2 = (word >> 16 & 0xFF) - '0';
    size_t n = text.size();
    bool digits = (d0 < 10) & ((n < 2) | (d1 < 10)) & ((n < 3) | (d2 < 10));
    uint32_t two = d0 * 10 + d1;
    score = int32_t(n == 1 ? d0 : n == 2 ? two : two * 10 + d2);
    return digits;
}

constexpr const char* ProblemNames[] = {
    "A or B is empty",
    "too few fields",
    "no | between A and B",
    "the score is not a whole number",
    "a text holds a NUL character",
    "the texts are too long for a course file",
    "the lesson name is too long for a course file",
    "the lesson name holds a NUL character",
    "a quoted field is not closed before the end",
    "too many cloze numbers",
};
static_assert(std::size(ProblemNames) == size_t(Problem::Count));

constexpr int64_t ShownPerProblem = 3;

// Whether text holds "{{". Most texts are short and hold no brace: where 32 bytes from the
// text's start may be read, they are looked at in two blocks and one mask, without a branch on
// each byte (whose end, at a different length every time, was mispredicted on most lines).
// Inlined where it is used: a call would cost about as much.
[[gnu::always_inline]] inline bool MayHoldCloze(std::string_view text, bool readAhead) {
    if (text.size() >= 32)
        return text.find("{{") != std::string_view::npos;
    if (text.size() < 2)
        return false;
#if defined(__SSE2__)
    if (readAhead) {
        const __m128i brace = _mm_set1_epi8('{');
        const auto* at = reinterpret_cast<const __m128i*>(text.data());
        uint32_t low = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(at), brace)));
        uint32_t high = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(at + 1), brace)));
        uint32_t braces = low | high << 16;
        // Bit i: bytes i and i + 1 are both braces, both within the text.
        return (braces & braces >> 1 & ((uint32_t(1) << (text.size() - 1)) - 1)) != 0;
    }
#else
    (void)readAhead;
#endif
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '{' && text[i + 1] == '{')
            return true;
    return false;
}

// The text of an HTML field: most often part of it, else made in room. readAhead (whether
// the bytes after the text may be read) is then said of the text returned.
std::string_view TextOfHtml(std::string_view html, bool& readAhead, std::string& room) {
    std::string_view simple = SimpleHtmlText(html, readAhead, room);
    if (!simple.empty()) {
        readAhead = true; // it ends within html, or room has bytes after it
        return simple;
    }
    room.clear();
    AppendHtmlAsText(html, room, readAhead);
    size_t size = room.size();
    room.append(platform::DecodeReadAhead, '\0');
    readAhead = true;
    return std::string_view(room).substr(0, size);
}

} // namespace

void Utf16Text::Decode(std::string_view text, bool readAhead) {
    if (room_.size() < text.size() + 32)
        room_.resize(text.size() + 32);
    DecodeAt(text, readAhead, room_.data());
}

void Utf16Text::DecodeAt(std::string_view text, bool readAhead, char16_t* units) {
    units_ = units;
    mayBeInvalid_ = true;
    length_ = readAhead ? platform::DecodeUtf8ReadingAhead(text, units, mayBeInvalid_)
                        : platform::DecodeUtf8(text, units);
}

bool Utf16Text::HasReplacement() const {
    // Where every part was checked a block at a time, no pass over the units is needed.
    if (!mayBeInvalid_)
        return false;
    const char16_t* units = units_;
#if defined(__SSE2__)
    // The room has 32 units beyond the text: the last block is read whole, the lanes past the
    // text's end masked off.
    const __m128i mark = _mm_set1_epi16(short(0xFFFD));
    for (size_t at = 0; at < length_; at += 8) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
        unsigned hits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(block, mark)));
        if (length_ - at < 8)
            hits &= (1u << (2 * (length_ - at))) - 1;
        if (hits != 0)
            return true;
    }
    return false;
#else
    for (size_t at = 0; at < length_; ++at)
        if (units[at] == 0xFFFD)
            return true;
    return false;
#endif
}

uint8_t* RecordRoom::Reserve(size_t count) {
    if (block_.Size() - used_ < count) {
        // A huge page at least, which the records of the usual piece of 1 MiB seldom outgrow.
        size_t wanted = std::max({used_ + count, 2 * block_.Size(), platform::HugePageSize});
        if (!block_.Resize(wanted, used_))
            return nullptr;
    }
    return block_.Data() + used_;
}

bool EntryPreparer::SetPiece(std::string_view text) {
    piece_ = text;
    mayHoldNul_ = !text.empty() && std::memchr(text.data(), 0, text.size()) != nullptr;
    return mayHoldNul_;
}

bool EntryPreparer::InPieceWithReadAhead(std::string_view field) const {
    auto at = reinterpret_cast<uintptr_t>(field.data());
    auto start = reinterpret_cast<uintptr_t>(piece_.data());
    return at >= start && at + field.size() + platform::DecodeReadAhead <= start + piece_.size();
}

// The steps of EntryImporter::Add and AddTexts, in their order, up to the lesson; any line that
// one of them would skip or treat apart is left to the importer, which then says why.
bool EntryPreparer::Prepare(const LineFields& fields, RecordRoom& records, PreparedEntry& entry) {
    std::string_view a = fields.a;
    std::string_view b = fields.b;
    bool readAheadA = InPieceWithReadAhead(a);
    bool readAheadB = InPieceWithReadAhead(b);
    if (MayHoldCloze(a, readAheadA))
        return false;
    // The lesson's name is kept as its place in the piece: it must lie there (not in a quoted
    // field's room, which the next line reuses).
    if (!fields.lesson.empty() &&
        !(fields.lesson.data() >= piece_.data() &&
          fields.lesson.data() + fields.lesson.size() <= piece_.data() + piece_.size()))
        return false;
    if (html_) {
        a = TextOfHtml(a, readAheadA, htmlA_);
        b = TextOfHtml(b, readAheadB, htmlB_);
    }
    if (a.empty() || b.empty())
        return false;
    int32_t score = 0;
    if (!fields.score.empty() &&
        !ParseShortScore(fields.score, InPieceWithReadAhead(fields.score), score) &&
        !ParseScore(fields.score, score))
        return false;
    if (mayHoldNul_ &&
        (a.find('\0') != std::string_view::npos || b.find('\0') != std::string_view::npos))
        return false;
    if (a.size() > MaxEntryTextsLength || b.size() > MaxEntryTextsLength - a.size())
        return false; // the texts might not fit a record (or do not: the importer says)
    constexpr size_t Spare = EntryInPlace::Spare;
    uint8_t* record = records.Reserve(16 + 2 * (a.size() + b.size() + 2 * Spare));
    if (record == nullptr)
        return false;
    a_.DecodeAt(a, readAheadA, reinterpret_cast<char16_t*>(record + 6));
    b_.DecodeAt(b, readAheadB, reinterpret_cast<char16_t*>(record + 10 + 2 * a_.size()));
    if ((a_.HasReplacement() && platform::ValidUtf8Length(a) != a.size()) ||
        (b_.HasReplacement() && platform::ValidUtf8Length(b) != b.size()))
        return false;
    if (!EntryTextsFit(a_.size(), b_.size()))
        return false;
    entry.textKey = ImportedEntries::TextKey(a, duplicates_ == DuplicateRule::Update ? "" : b);
    entry.record = uint32_t(record - records.Data());
    entry.lessonAt = fields.lesson.empty() ? 0 : uint32_t(fields.lesson.data() - piece_.data());
    entry.lessonSize = uint32_t(fields.lesson.size());
    entry.lengthA = uint16_t(a_.size());
    entry.lengthB = uint16_t(b_.size());
    entry.score = score;
    records.Take(PutEntryAround(record, a_.size(), b_.size(), score));
    return true;
}

EntryImporter::EntryImporter(Course& course, ImportTarget& target, const ImportOptions& options,
                             const ImportLayout& layout, DuplicateRule duplicates, OutBuffer& err)
    : course_(course), target_(target), err_(err), html_(layout.html), duplicates_(duplicates) {
    // When two lessons share a name, emplace keeps the first, which then takes the entries. A null
    // lesson still gets a count of 0, so that heldBefore_ and indexes_ stay aligned with the
    // course's lesson numbers.
    for (int32_t i = 0; i < course_.lessons.size; ++i) {
        const auto* lesson = static_cast<const Lesson*>(course_.lessons.data[i]);
        if (lesson != nullptr)
            lessons_.emplace(lesson->name != nullptr ? lesson->name : u"", i);
        heldBefore_.push_back(lesson != nullptr ? lesson->EntryCount() : 0);
    }
    indexes_.resize(heldBefore_.size());
    if (!options.lesson.empty())
        defaultName_ = platform::ToUtf16(options.lesson);
    else if (!layout.deck.empty())
        defaultName_ = platform::ToUtf16(layout.deck);
    if (duplicates_ == DuplicateRule::Update)
        target_.KeepInMemory();
}

// Defined here because the header only declares LessonEntryIndex, and unique_ptr needs the
// complete type to delete it.
EntryImporter::~EntryImporter() = default;

void EntryImporter::Add(int32_t line, const LineFields& fields) {
    if (invalidLine_ > 0)
        return;
    std::string_view a = fields.a;
    // Cloze markup is read before HTML is made text: its braces may hold tags. Each card is
    // the whole text again: a text far beyond what a course file holds, or more cards than
    // anyone makes of one text, must not cost time that grows with their product.
    constexpr size_t MaxClozeText = size_t(1) << 20;
    if (MayHoldCloze(a, InPieceWithReadAhead(a)) && a.size() <= MaxClozeText) {
        std::vector<int> numbers = ClozeNumbers(a);
        if (numbers.size() > MaxClozeCards) {
            Skip(line, Problem::ManyClozes,
                 "the text has " + std::to_string(numbers.size()) + " cloze numbers; at most " +
                     std::to_string(MaxClozeCards) + " make entries");
            return;
        }
        if (!numbers.empty()) {
            // The answer side is the whole text, then what B adds to it.
            clozeB_ = ClozeAnswer(a);
            if (!fields.b.empty())
                clozeB_.append(html_ ? "<br>" : "\n").append(fields.b);
            for (int number : numbers) {
                clozeA_ = ClozeQuestion(a, number);
                AddTexts(line, clozeA_, clozeB_, fields);
            }
            return;
        }
    }
    AddTexts(line, a, fields.b, fields);
}

void EntryImporter::AddPrepared(const PreparedEntry& entry, int32_t line, const uint8_t* record,
                                std::string_view lesson) {
    if (invalidLine_ > 0)
        return;
    int32_t index = LessonFor(line, lesson.empty() ? category_ : lesson);
    if (index < 0)
        return;
    std::u16string_view a(reinterpret_cast<const char16_t*>(record + 6), entry.lengthA);
    std::u16string_view b(reinterpret_cast<const char16_t*>(record + 10 + 2 * entry.lengthA),
                          entry.lengthB);
    if (duplicates_ != DuplicateRule::Add && index < int32_t(heldBefore_.size()) &&
        heldBefore_[size_t(index)] > 0 && FoundAlready(index, a, b))
        return;
    target_.AddRecord(index, record, 16 + 2 * (a.size() + b.size()), a, b, entry.score);
    ++added_;
    if (duplicates_ == DuplicateRule::Add)
        return;
    if (size_t(index) >= addedTo_.size())
        addedTo_.resize(size_t(index) + 1, 0);
    ++addedTo_[size_t(index)];
    imported_.Note(ImportedEntries::WithLesson(entry.textKey, index));
}

uint64_t EntryImporter::PutPrepared() {
    return target_.PutRecords();
}

bool EntryImporter::PreparedWritten(uint64_t mark, bool wait) {
    return target_.Written(mark, wait);
}

bool EntryImporter::IsUtf8(int32_t line, std::string_view text) {
    if (platform::ValidUtf8Length(text) == text.size())
        return true;
    if (invalidLine_ == 0)
        invalidLine_ = line;
    return false;
}

bool EntryImporter::NotUtf8(int32_t line, const Utf16Text& text, std::string_view source) {
    if (!text.HasReplacement() || platform::ValidUtf8Length(source) == source.size())
        return false;
    invalidLine_ = line;
    return true;
}

void EntryImporter::AddTexts(int32_t line, std::string_view a, std::string_view b,
                             const LineFields& fields) {
    bool readAheadA = InPieceWithReadAhead(a);
    bool readAheadB = InPieceWithReadAhead(b);
    if (html_) {
        a = TextOfHtml(a, readAheadA, htmlA_);
        b = TextOfHtml(b, readAheadB, htmlB_);
    }
    if (a.empty() || b.empty()) {
        Skip(line, Problem::EmptyText,
             a.empty() && b.empty() ? "A and B are empty"
             : a.empty()            ? "A is empty"
                                    : "B is empty");
        return;
    }
    int32_t score = 0;
    if (!fields.score.empty() &&
        !ParseShortScore(fields.score, InPieceWithReadAhead(fields.score), score) &&
        !ParseScore(fields.score, score)) {
        Skip(line, Problem::BadScore,
             "the score \"" + std::string(fields.score) + "\" is not a whole number");
        return;
    }
    // A NUL byte is the only way to U+0000, which would cut the text short.
    if (mayHoldNul_ &&
        (a.find('\0') != std::string_view::npos || b.find('\0') != std::string_view::npos)) {
        Skip(line, Problem::NulCharacter, "a text holds a NUL character");
        return;
    }
    // While the file is being written, the texts are decoded straight into their record.
    EntryInPlace* place = target_.Place(a.size(), b.size());
    if (place != nullptr) {
        a_.DecodeAt(a, readAheadA, place->TextA());
        b_.DecodeAt(b, readAheadB, place->TextB(a_.size()));
    } else {
        a_.Decode(a, readAheadA);
        b_.Decode(b, readAheadB);
    }
    // Text in another encoding is refused, never stored with its letters replaced.
    if (NotUtf8(line, a_, a) || NotUtf8(line, b_, b))
        return;
    if (!EntryTextsFit(a_.size(), b_.size())) {
        Skip(line, Problem::TextTooLong,
             "the texts are too long for a course file (" + std::to_string(a_.size()) + " and " +
                 std::to_string(b_.size()) + " characters; at most " +
                 std::to_string(MaxEntryTextsLength) + " together)");
        return;
    }

    int32_t index = LessonFor(line, fields.lesson.empty() ? category_ : fields.lesson);
    if (index < 0)
        return;
    if (duplicates_ != DuplicateRule::Add && index < int32_t(heldBefore_.size()) &&
        heldBefore_[size_t(index)] > 0 && FoundAlready(index, a_.View(), b_.View()))
        return;
    if (place != nullptr)
        target_.AddPlaced(index, a_.size(), b_.size(), score);
    else
        target_.Add(index, a_.View(), b_.View(), score);
    ++added_;
    if (duplicates_ == DuplicateRule::Add)
        return;
    if (size_t(index) >= addedTo_.size())
        addedTo_.resize(size_t(index) + 1, 0);
    ++addedTo_[size_t(index)];
    // Under update a later line with the same A is a repeat too: it updates the entry.
    imported_.Note(ImportedEntries::KeyOf(index, a, duplicates_ == DuplicateRule::Update ? "" : b));
}

bool EntryImporter::Finish(int threads) {
    std::vector<uint64_t> repeated = imported_.RepeatedKeys(threads);
    if (repeated.empty())
        return true;
    // Rare: the entries this import added are found again by their fingerprints (of their
    // texts as UTF-8, which they were read as), and the repeats taken out, in memory. Under
    // update the fingerprints are of A alone, and a repeat gives the first entry its B.
    const bool byTextA = duplicates_ == DuplicateRule::Update;
    if (!target_.HoldInMemory())
        return false;
    auto text = [](const char16_t* t) {
        return t != nullptr ? std::u16string_view(t) : std::u16string_view();
    };
    std::vector<std::pair<int32_t, int32_t>> repeats;
    // The repeated fingerprints in a table (1 + their index, 0 for empty), and the lesson and
    // position of the first entry with each.
    std::vector<uint32_t> table(std::bit_ceil(repeated.size() * 2 + 2), 0);
    const size_t mask = table.size() - 1;
    for (size_t i = 0; i < repeated.size(); ++i) {
        size_t slot = size_t(repeated[i]) & mask;
        while (table[slot] != 0)
            slot = (slot + 1) & mask;
        table[slot] = uint32_t(i + 1);
    }
    auto find = [&](uint64_t key) -> int64_t {
        for (size_t slot = size_t(key) & mask; table[slot] != 0; slot = (slot + 1) & mask)
            if (repeated[table[slot] - 1] == key)
                return table[slot] - 1;
        return -1;
    };
    std::vector<std::pair<int32_t, int32_t>> firsts(repeated.size(), {-1, -1});
    std::vector<char> a, b;
    auto encode = [](std::u16string_view units, std::vector<char>& room) {
        if (room.size() < 3 * units.size())
            room.resize(3 * units.size());
        return std::string_view(
            room.data(), size_t(EncodeUtf8(units.data(), units.size(), room.data()) - room.data()));
    };
    for (size_t index = 0; index < addedTo_.size(); ++index) {
        const Lesson* lesson = course_.LessonAt(int32_t(index));
        if (addedTo_[index] == 0 || lesson == nullptr)
            continue;
        int32_t held = index < heldBefore_.size() ? heldBefore_[index] : 0;
        for (int32_t position = held; position < held + addedTo_[index]; ++position) {
            const Entry* entry = lesson->EntryAt(position);
            if (entry == nullptr)
                continue;
            uint64_t key = ImportedEntries::KeyOf(int32_t(index), encode(text(entry->textA), a),
                                                  byTextA ? std::string_view()
                                                          : encode(text(entry->textB), b));
            int64_t found = find(key);
            if (found < 0)
                continue;
            std::pair<int32_t, int32_t>& first = firsts[size_t(found)];
            if (first.first != int32_t(index)) {
                first = {int32_t(index), position};
                continue;
            }
            const Entry* earlier = lesson->EntryAt(first.second);
            if (text(earlier->textA) != text(entry->textA))
                continue;
            if (text(earlier->textB) == text(entry->textB)) {
                ++alreadyThere_;
            } else if (byTextA) {
                target_.SetTextB(int32_t(index), first.second, text(entry->textB));
                ++updated_;
            } else {
                continue;
            }
            repeats.emplace_back(int32_t(index), position);
        }
    }
    // The last first, so that the positions of the others stay.
    std::sort(repeats.begin(), repeats.end(), std::greater<>());
    for (const auto& [lesson, position] : repeats)
        course_.LessonAt(lesson)->RemoveEntry(position);
    added_ -= int64_t(repeats.size());
    return true;
}

void EntryImporter::Skip(int32_t line, Problem problem, std::string_view why) {
    ++skipped_;
    int64_t& times = problemTimes_[size_t(problem)];
    if (++times > ShownPerProblem)
        return;
    err_.Write("vkc: line ");
    err_.WriteInt(line);
    err_.Write(": skipped: ");
    WriteVisible(why, err_);
    err_.Put('\n');
}

void EntryImporter::WriteSummary(OutBuffer& out, int64_t moreSkipped) const {
    out.Write("added ");
    out.WriteInt(added_);
    if (duplicates_ == DuplicateRule::Update) {
        out.Write(", updated ");
        out.WriteInt(updated_);
    }
    out.Write(", already there ");
    out.WriteInt(alreadyThere_);
    out.Write(", skipped ");
    out.WriteInt(skipped_ + moreSkipped);
    out.Put('\n');
}

void EntryImporter::ReportUnshown() {
    for (size_t kind = 0; kind < size_t(Problem::Count); ++kind) {
        if (problemTimes_[kind] > ShownPerProblem) {
            err_.Write("vkc: ");
            err_.WriteInt(problemTimes_[kind] - ShownPerProblem);
            err_.Write(" more lines skipped: ");
            err_.Write(ProblemNames[kind]);
            err_.Put('\n');
        }
    }
}

void EntryImporter::SetPiece(std::string_view text) {
    piece_ = text;
    // One search of the whole piece replaces a search of each field. Until the first call
    // mayHoldNul_ is true, so the fields are searched.
    mayHoldNul_ = !text.empty() && std::memchr(text.data(), 0, text.size()) != nullptr;
}

bool EntryImporter::InPieceWithReadAhead(std::string_view field) const {
    // Compared as integers, because the field may lie in another buffer and ordering pointers into
    // different arrays is unspecified. A field that ends 10 bytes before the piece does passes
    // only if DecodeReadAhead is at most 10.
    auto at = reinterpret_cast<uintptr_t>(field.data());
    auto start = reinterpret_cast<uintptr_t>(piece_.data());
    return at >= start && at + field.size() + platform::DecodeReadAhead <= start + piece_.size();
}

bool EntryImporter::FoundAlready(int32_t lesson, std::u16string_view a, std::u16string_view b) {
    std::unique_ptr<LessonEntryIndex>& index = indexes_[size_t(lesson)];
    if (index == nullptr) {
        index = std::make_unique<LessonEntryIndex>(*course_.LessonAt(lesson),
                                                   heldBefore_[size_t(lesson)],
                                                   duplicates_ == DuplicateRule::Update);
    }
    if (index->Holds(a, b)) {
        ++alreadyThere_;
        return true;
    }
    if (duplicates_ != DuplicateRule::Update)
        return false;
    int32_t entry = index->FindTextA(a);
    if (entry < 0)
        return false;
    const char16_t* held = course_.LessonAt(lesson)->EntryAt(entry)->textB;
    if ((held != nullptr ? std::u16string_view(held) : std::u16string_view()) == b) {
        ++alreadyThere_;
    } else {
        target_.SetTextB(lesson, entry, b);
        ++updated_;
    }
    return true;
}

int32_t EntryImporter::LessonFor(int32_t line, std::string_view name) {
    if (name.empty()) {
        if (defaultLesson_ < 0) {
            if (!defaultName_.empty())
                defaultLesson_ = NamedLesson(line, defaultName_);
            else if (course_.currentLesson >= 0 && course_.currentLesson < course_.lessons.size &&
                     course_.lessons.data[course_.currentLesson] != nullptr)
                defaultLesson_ = course_.currentLesson;
            else
                defaultLesson_ = FindOrAdd(u"Lesson1");
        }
        return defaultLesson_;
    }
    // Lines of one lesson usually come together: skip the lookup while the name repeats.
    if (lastIndex_ >= 0 && name == lastName_)
        return lastIndex_;
    if (name.find('\0') != std::string_view::npos) {
        Skip(line, Problem::LessonNul, "the lesson name holds a NUL character");
        return -1;
    }
    if (platform::ValidUtf8Length(name) != name.size()) {
        invalidLine_ = line;
        return -1;
    }
    name_.clear();
    platform::AppendUtf16(name_, name);
    int32_t index = NamedLesson(line, name_);
    if (index >= 0) {
        lastName_.assign(name);
        lastIndex_ = index;
    }
    return index;
}

int32_t EntryImporter::NamedLesson(int32_t line, const std::u16string& name) {
    if (!LessonNameFits(name.size())) {
        Skip(line, Problem::LessonTooLong,
             "the lesson name is too long for a course file (" + std::to_string(name.size()) +
                 " characters; at most " + std::to_string(MaxLessonNameLength) + ")");
        return -1;
    }
    return FindOrAdd(name);
}

int32_t EntryImporter::FindOrAdd(const std::u16string& name) {
    auto found = lessons_.find(name);
    if (found != lessons_.end())
        return found->second;
    int32_t index = course_.AddLesson(name.c_str());
    // Later lines with this name must find the new lesson here, or each would add another one.
    lessons_.emplace(name, index);
    return index;
}
