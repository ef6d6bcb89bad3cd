#pragma once
// The entries of an import, line by line: their texts checked and made UTF-16 (from HTML where
// the fields hold it), their lessons found or added, the ones a lesson holds already found,
// and the lines skipped counted and reported.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/system/heap.h"
#include "tools/vkc/import_duplicates.h"
#include "tools/vkc/import_header.h"
#include "tools/vkc/import_options.h"
#include "tools/vkc/out_buffer.h"

class Course;
class ImportTarget;

// A text's UTF-16 form in room that is reused from line to line.
class Utf16Text {
public:
    // readAhead: the text is followed by platform::DecodeReadAhead bytes that may be read.
    void Decode(std::string_view text, bool readAhead);
    // The same into units elsewhere, with room for text.size() + 32 units; the text is then
    // there.
    void DecodeAt(std::string_view text, bool readAhead, char16_t* units);
    std::u16string_view View() const { return {units_, length_}; }
    size_t size() const { return length_; }
    // Whether the text holds U+FFFD: the decoder's mark of an invalid sequence, or the
    // character itself. Not looked for (false) where the decoder found the text valid.
    bool HasReplacement() const;

private:
    std::vector<char16_t> room_;
    const char16_t* units_ = nullptr;
    size_t length_ = 0;
    bool mayBeInvalid_ = true;
};

// The kinds of problem that make a line be skipped. A kind is reported for its first few lines,
// then only counted.
enum class Problem : int8_t {
    EmptyText,
    MissingColumn,
    NoBar,
    BadScore,
    NulCharacter,
    TextTooLong,
    LessonTooLong,
    LessonNul,
    UnclosedQuote,
    ManyClozes,
    Count
};

// What a line gives: its texts (in the input's bytes) and where it wants them.
struct LineFields {
    std::string_view a;
    std::string_view b;
    std::string_view lesson;
    std::string_view score;
};

// A line's entry made ready apart from the importer (on another thread): its texts checked,
// decoded into its record and fingerprinted. What needs the course and the lines before (its
// lesson, the entries held, the repeats) is EntryImporter::AddPrepared's. Small: a million of
// them cross from core to core.
struct PreparedEntry {
    uint64_t textKey;    // ImportedEntries::TextKey of its texts
    uint32_t record;     // where its record starts in the records made
    uint32_t lessonAt;   // the line's lesson field: where it starts in the piece
    uint32_t lessonSize; // and its size
    int32_t line;
    uint16_t lengthA;
    uint16_t lengthB;
    int32_t score;
};

// Room for records made one after another, reused from piece to piece.
class RecordRoom {
public:
    // Room for count more bytes after the records made; null when it cannot be had.
    uint8_t* Reserve(size_t count);
    void Take(size_t count) { used_ += count; }
    void Clear() { used_ = 0; }
    const uint8_t* Data() const { return block_.Data(); }

private:
    platform::MappedBlock block_;
    size_t used_ = 0;
};

// Makes entries ready as EntryImporter::Add would make them, for the plain lines: those with
// no cloze markup, with texts that fit and are UTF-8, a score that reads, a lesson field in the
// piece. Every other line is left to the importer.
class EntryPreparer {
public:
    EntryPreparer(bool html, DuplicateRule duplicates) : html_(html), duplicates_(duplicates) {}

    // The text that the next lines come from (as EntryImporter::SetPiece; less than 4 GiB);
    // whether it may hold a NUL byte.
    bool SetPiece(std::string_view text);
    // False when the line is not plain (entry is then unset); its record goes to records.
    bool Prepare(const LineFields& fields, RecordRoom& records, PreparedEntry& entry);

private:
    bool InPieceWithReadAhead(std::string_view field) const;

    bool html_;
    DuplicateRule duplicates_;
    std::string htmlA_, htmlB_;
    Utf16Text a_, b_;
    std::string_view piece_;
    bool mayHoldNul_ = true;
};

class EntryImporter {
public:
    EntryImporter(Course& course, ImportTarget& target, const ImportOptions& options,
                  const ImportLayout& layout, DuplicateRule duplicates, OutBuffer& err);
    ~EntryImporter();
    EntryImporter(const EntryImporter&) = delete;
    EntryImporter& operator=(const EntryImporter&) = delete;

    // Adds the entry of a line, or counts it as already there, or skips and reports it. Cloze
    // markup in A gives an entry for each of its numbers.
    void Add(int32_t line, const LineFields& fields);

    // Add for an entry made ready by EntryPreparer::Prepare, of the line on line; record is
    // its record, lesson its lesson field.
    void AddPrepared(const PreparedEntry& entry, int32_t line, const uint8_t* record,
                     std::string_view lesson);
    // Has the records given to AddPrepared put into the file; they must stay where they are
    // until PreparedWritten(the mark returned).
    uint64_t PutPrepared();
    bool PreparedWritten(uint64_t mark, bool wait);

    // A category line: the lines after it that name no lesson go to the lesson name.
    void SetCategory(int32_t line, std::string_view name) {
        if (IsUtf8(line, name))
            category_.assign(name);
    }

    // Whether text of line is UTF-8; where it is not, line is the invalid one (unless an
    // earlier line was). For lines that give no entry, whose texts are not decoded.
    bool IsUtf8(int32_t line, std::string_view text);

    // The first line whose text is not UTF-8, 0 while there is none; nothing is added after it.
    int32_t InvalidLine() const { return invalidLine_; }

    // Counts a line as skipped; reports it unless its kind of problem was reported enough.
    void Skip(int32_t line, Problem problem, std::string_view why);

    // Counts the entries that repeat an earlier line of the import as already there, and
    // takes them out again; call after the last line. False when the course could not be
    // taken back into memory for it (the save then fails).
    // threads: how many more threads may look for the repeats.
    bool Finish(int threads = 0);

    // How many more lines of each kind were skipped than were shown.
    void ReportUnshown();

    // The summary line "added N[, updated N], already there N, skipped N"; moreSkipped counts
    // what was skipped before reaching the importer.
    void WriteSummary(OutBuffer& out, int64_t moreSkipped = 0) const;

    // The text that the next lines come from. When it holds no NUL byte, no field needs
    // looking at for one.
    void SetPiece(std::string_view text);
    // The same where it is known whether text may hold a NUL byte.
    void SetPiece(std::string_view text, bool mayHoldNul) {
        piece_ = text;
        mayHoldNul_ = mayHoldNul;
    }

    int64_t Added() const { return added_; }
    int64_t Updated() const { return updated_; }
    int64_t AlreadyThere() const { return alreadyThere_; }
    int64_t Skipped() const { return skipped_; }

private:
    void AddTexts(int32_t line, std::string_view a, std::string_view b, const LineFields& fields);

    // Whether the decoded text of source holds U+FFFD that source does not: then source is no
    // UTF-8, and the import stops at line.
    bool NotUtf8(int32_t line, const Utf16Text& text, std::string_view source);

    // Whether field lies in the piece with bytes of it after its end to read ahead into;
    // fields of quoted text or made from HTML lie elsewhere.
    bool InPieceWithReadAhead(std::string_view field) const;

    // Whether the entry in a_ and b_ is one the lesson held before the import; with the update
    // rule, an entry it held with the same A gets the new B instead.
    bool FoundAlready(int32_t lesson, std::u16string_view a, std::u16string_view b);

    // The lesson that takes a line's entry: the one it names, else --lesson or '#deck:', else
    // the current lesson, else "Lesson1". A lesson that is missing is added at the end. -1 when
    // the name cannot be stored.
    int32_t LessonFor(int32_t line, std::string_view name);

    int32_t NamedLesson(int32_t line, const std::u16string& name);

    int32_t FindOrAdd(const std::u16string& name);

    Course& course_;
    ImportTarget& target_;
    OutBuffer& err_;
    bool html_;
    DuplicateRule duplicates_;
    std::unordered_map<std::u16string, int32_t> lessons_;
    std::vector<int32_t> heldBefore_; // entries of each lesson the course had before
    std::vector<std::unique_ptr<LessonEntryIndex>> indexes_;
    std::u16string defaultName_;
    int32_t defaultLesson_ = -1;
    std::string lastName_;
    int32_t lastIndex_ = -1;
    Utf16Text a_, b_;
    std::vector<int32_t> addedTo_; // entries this import added to each lesson
    std::string htmlA_, htmlB_;
    std::string clozeA_, clozeB_;
    std::string category_;
    ImportedEntries imported_;
    int32_t invalidLine_ = 0;
    std::u16string name_;
    int64_t added_ = 0;
    int64_t updated_ = 0;
    int64_t alreadyThere_ = 0;
    int64_t skipped_ = 0;
    int64_t problemTimes_[size_t(Problem::Count)] = {};
    std::string_view piece_;
    bool mayHoldNul_ = true;
};
