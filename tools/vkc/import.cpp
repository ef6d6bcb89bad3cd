#include "tools/vkc/import.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "files/course_format.h"
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "platform/system/utf.h"
#include "tools/vkc/course_file.h"
#include "tools/vkc/delimited.h"
#include "tools/vkc/import_duplicates.h"
#include "tools/vkc/import_header.h"
#include "tools/vkc/import_html.h"
#include "tools/vkc/import_target.h"
#include "tools/vkc/line_input.h"

namespace {

// A text's UTF-16 form in room that is reused from line to line.
class Utf16Text {
public:
    // readAhead: the text is followed by platform::kDecodeReadAhead bytes that may be read.
    void Decode(std::string_view text, bool readAhead) {
        if (room_.size() < text.size() + 32) {
            room_.resize(text.size() + 32);
        }
        length_ = readAhead ? platform::DecodeUtf8ReadingAhead(text, room_.data())
                            : platform::DecodeUtf8(text, room_.data());
    }
    std::u16string_view View() const { return {room_.data(), length_}; }
    size_t size() const { return length_; }

private:
    std::vector<char16_t> room_;
    size_t length_ = 0;
};

bool ParseScore(std::string_view text, int32_t& score) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), score);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

// The kinds of problem that make a line be skipped. A kind is reported for its first few lines,
// then only counted.
enum class Problem {
    EmptyText,
    MissingColumn,
    NoBar,
    BadScore,
    NulCharacter,
    TextTooLong,
    LessonTooLong,
    LessonNul,
    UnclosedQuote,
    Count
};

constexpr const char* kProblemNames[] = {
    "A or B is empty",
    "too few fields",
    "no | between A and B",
    "the score is not a whole number",
    "a text holds a NUL character",
    "the texts are too long for a course file",
    "the lesson name is too long for a course file",
    "the lesson name holds a NUL character",
    "a quoted field is not closed before the end",
};
static_assert(std::size(kProblemNames) == size_t(Problem::Count));

constexpr int64_t kShownPerProblem = 3;

// What a line gives: its texts (in the input's bytes) and where it wants them.
struct LineFields {
    std::string_view a;
    std::string_view b;
    std::string_view lesson;
    std::string_view score;
};

class Importer {
public:
    Importer(Course& course, ImportTarget& target, const ImportOptions& options,
             const ImportLayout& layout, DuplicateRule duplicates, OutBuffer& err)
        : course_(course), target_(target), err_(err), html_(layout.html), duplicates_(duplicates) {
        for (int32_t i = 0; i < course_.lessons.size; ++i) {
            const auto* lesson = static_cast<const Lesson*>(course_.lessons.data[i]);
            if (lesson != nullptr) {
                lessons_.emplace(lesson->name != nullptr ? lesson->name : u"", i);
            }
            heldBefore_.push_back(lesson != nullptr ? lesson->EntryCount() : 0);
        }
        indexes_.resize(heldBefore_.size());
        if (!options.lesson.empty()) {
            defaultName_ = platform::ToUtf16(options.lesson);
        } else if (!layout.deck.empty()) {
            defaultName_ = platform::ToUtf16(layout.deck);
        }
        if (duplicates_ == DuplicateRule::Update) {
            target_.KeepInMemory();
        }
    }

    void Add(int32_t line, const LineFields& fields) {
        std::string_view a = fields.a;
        std::string_view b = fields.b;
        if (html_) {
            htmlA_.clear();
            htmlB_.clear();
            AppendHtmlAsText(a, htmlA_);
            AppendHtmlAsText(b, htmlB_);
            a = htmlA_;
            b = htmlB_;
        }
        if (a.empty() || b.empty()) {
            Skip(line, Problem::EmptyText,
                 a.empty() && b.empty() ? "A and B are empty"
                 : a.empty()            ? "A is empty"
                                        : "B is empty");
            return;
        }
        int32_t score = 0;
        if (!fields.score.empty() && !ParseScore(fields.score, score)) {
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
        a_.Decode(a, InPieceWithReadAhead(a));
        b_.Decode(b, InPieceWithReadAhead(b));
        if (!EntryTextsFit(a_.size(), b_.size())) {
            Skip(line, Problem::TextTooLong,
                 "the texts are too long for a course file (" + std::to_string(a_.size()) +
                     " and " + std::to_string(b_.size()) + " characters; at most " +
                     std::to_string(MaxEntryTextsLength) + " together)");
            return;
        }

        int32_t index = LessonFor(line, fields.lesson);
        if (index < 0) {
            return;
        }
        if (index < int32_t(heldBefore_.size()) && heldBefore_[size_t(index)] > 0 &&
            duplicates_ != DuplicateRule::Add && FoundAlready(index)) {
            return;
        }
        target_.Add(index, a_.View(), b_.View(), score);
        ++added_;
    }

    void Skip(int32_t line, Problem problem, std::string_view why) {
        ++skipped_;
        int64_t& times = problemTimes_[size_t(problem)];
        if (++times > kShownPerProblem) {
            return;
        }
        err_.Write("vkc: line ");
        err_.WriteInt(line);
        err_.Write(": skipped: ");
        err_.Write(why);
        err_.Put('\n');
    }

    // How many more lines of each kind were skipped than were shown.
    void ReportUnshown() {
        for (size_t kind = 0; kind < size_t(Problem::Count); ++kind) {
            if (problemTimes_[kind] > kShownPerProblem) {
                err_.Write("vkc: ");
                err_.WriteInt(problemTimes_[kind] - kShownPerProblem);
                err_.Write(" more lines skipped: ");
                err_.Write(kProblemNames[kind]);
                err_.Put('\n');
            }
        }
    }

    // The text that the next lines come from. When it holds no NUL byte, no field needs
    // looking at for one.
    void SetPiece(std::string_view text) {
        piece_ = text;
        mayHoldNul_ = !text.empty() && std::memchr(text.data(), 0, text.size()) != nullptr;
    }

    int64_t Added() const { return added_; }
    int64_t Updated() const { return updated_; }
    int64_t AlreadyThere() const { return alreadyThere_; }
    int64_t Skipped() const { return skipped_; }

private:
    // Whether field lies in the piece with bytes of it after its end to read ahead into;
    // fields of quoted text or made from HTML lie elsewhere.
    bool InPieceWithReadAhead(std::string_view field) const {
        auto at = reinterpret_cast<uintptr_t>(field.data());
        auto start = reinterpret_cast<uintptr_t>(piece_.data());
        return at >= start &&
               at + field.size() + platform::kDecodeReadAhead <= start + piece_.size();
    }

    // Whether the entry in a_ and b_ is one the lesson held before the import; with the update
    // rule, an entry it held with the same A gets the new B instead.
    bool FoundAlready(int32_t lesson) {
        std::unique_ptr<LessonEntryIndex>& index = indexes_[size_t(lesson)];
        if (index == nullptr) {
            index = std::make_unique<LessonEntryIndex>(*course_.LessonAt(lesson),
                                                       heldBefore_[size_t(lesson)],
                                                       duplicates_ == DuplicateRule::Update);
        }
        if (index->Holds(a_.View(), b_.View())) {
            ++alreadyThere_;
            return true;
        }
        if (duplicates_ != DuplicateRule::Update) {
            return false;
        }
        int32_t entry = index->FindTextA(a_.View());
        if (entry < 0) {
            return false;
        }
        const char16_t* held = course_.LessonAt(lesson)->EntryAt(entry)->textB;
        if ((held != nullptr ? std::u16string_view(held) : std::u16string_view()) == b_.View()) {
            ++alreadyThere_;
        } else {
            target_.SetTextB(lesson, entry, b_.View());
            ++updated_;
        }
        return true;
    }

    // The lesson that takes a line's entry: the one it names, else --lesson or '#deck:', else
    // the current lesson, else "Lesson1". A lesson that is missing is added at the end. -1 when
    // the name cannot be stored.
    int32_t LessonFor(int32_t line, std::string_view name) {
        if (name.empty()) {
            if (defaultLesson_ < 0) {
                if (!defaultName_.empty()) {
                    defaultLesson_ = NamedLesson(line, defaultName_);
                } else if (course_.currentLesson >= 0 &&
                           course_.currentLesson < course_.lessons.size &&
                           course_.lessons.data[course_.currentLesson] != nullptr) {
                    defaultLesson_ = course_.currentLesson;
                } else {
                    defaultLesson_ = FindOrAdd(u"Lesson1");
                }
            }
            return defaultLesson_;
        }
        // Lines of one lesson usually come together: skip the lookup while the name repeats.
        if (lastIndex_ >= 0 && name == lastName_) {
            return lastIndex_;
        }
        if (name.find('\0') != std::string_view::npos) {
            Skip(line, Problem::LessonNul, "the lesson name holds a NUL character");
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

    int32_t NamedLesson(int32_t line, const std::u16string& name) {
        if (!LessonNameFits(name.size())) {
            Skip(line, Problem::LessonTooLong,
                 "the lesson name is too long for a course file (" + std::to_string(name.size()) +
                     " characters; at most " + std::to_string(MaxLessonNameLength) + ")");
            return -1;
        }
        return FindOrAdd(name);
    }

    int32_t FindOrAdd(const std::u16string& name) {
        auto found = lessons_.find(name);
        if (found != lessons_.end()) {
            return found->second;
        }
        int32_t index = course_.AddLesson(name.c_str());
        lessons_.emplace(name, index);
        return index;
    }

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
    std::string htmlA_, htmlB_;
    std::u16string name_;
    int64_t added_ = 0;
    int64_t updated_ = 0;
    int64_t alreadyThere_ = 0;
    int64_t skipped_ = 0;
    int64_t problemTimes_[size_t(Problem::Count)] = {};
    std::string_view piece_;
    bool mayHoldNul_ = true;
};

// Lines by the bulk-add rule; returns the number of the line after them.
int32_t ImportBarLines(Importer& importer, std::string_view text, int32_t line) {
    size_t pos = 0;
    while (pos < text.size()) {
        const char* at =
            static_cast<const char*>(std::memchr(text.data() + pos, '\n', text.size() - pos));
        size_t end = at == nullptr ? text.size() : size_t(at - text.data());
        std::string_view content = text.substr(pos, end - pos);
        if (content.empty() || content == "\r" || content.front() == '#') {
            // An empty line is no entry, as in the bulk-add dialog; a '#' line is a comment.
        } else if (content.find('|') == std::string_view::npos) {
            importer.Skip(line, Problem::NoBar, "no | between A and B");
        } else {
            BarLine parts = SplitBarLine(content);
            importer.Add(line, {parts.a, parts.b, {}, {}});
        }
        pos = end + 1;
        ++line;
    }
    return line;
}

// Records of whole lines; returns how much of text was used. A record whose quotes are still
// open at the end of text is left for the next call unless the input has ended: then it is
// reported, and the lines after its first are read on their own.
size_t ImportRecords(Importer& importer, std::string_view text, char separator,
                     const ImportColumns& columns, bool last, int32_t& line) {
    size_t base = 0;
    RecordReader reader(text, separator, line);
    int32_t needed = std::max(columns.a, columns.b) + 1;
    for (;;) {
        RecordReader::Result result = reader.Next();
        if (result == RecordReader::Result::End) {
            line = reader.NextLine();
            return text.size();
        }
        if (result == RecordReader::Result::Unclosed) {
            if (!last) {
                line = reader.Line();
                return base + reader.RecordStart();
            }
            importer.Skip(reader.Line(), Problem::UnclosedQuote,
                          "a quoted field is not closed before the end; the lines after it are "
                          "read on their own");
            size_t lineEnd = text.find('\n', base + reader.RecordStart());
            if (lineEnd == std::string_view::npos) {
                line = reader.NextLine();
                return text.size();
            }
            base = lineEnd + 1;
            reader = RecordReader(text.substr(base), separator, reader.Line() + 1);
            continue;
        }
        if (reader.Blank()) {
            continue;
        }
        auto field = [&](int32_t column) {
            return column >= 0 && size_t(column) < reader.FieldCount()
                       ? reader.Field(size_t(column))
                       : std::string_view();
        };
        if (reader.FieldCount() < size_t(needed)) {
            importer.Skip(reader.Line(), Problem::MissingColumn,
                          "the line has " + std::to_string(reader.FieldCount()) +
                              (reader.FieldCount() == 1 ? " field" : " fields") + "; A is column " +
                              std::to_string(columns.a + 1) + ", B column " +
                              std::to_string(columns.b + 1));
            continue;
        }
        importer.Add(reader.Line(), {field(columns.a), field(columns.b), field(columns.lesson),
                                     field(columns.score)});
    }
}

enum class FileKind { Missing, Present, Unusable };

// What is at the course's path. A link to nothing is no missing file: a new course would be
// made beside the link, or replace it, which is neither what its owner meant.
FileKind FileAt(std::string_view file, std::string& reason) {
    std::error_code error;
    std::filesystem::path path(file);
    std::filesystem::file_status link = std::filesystem::symlink_status(path, error);
    if (link.type() == std::filesystem::file_type::not_found) {
        return FileKind::Missing;
    }
    if (link.type() == std::filesystem::file_type::symlink &&
        std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found) {
        reason = "is a symbolic link to \"" + std::filesystem::read_symlink(path, error).string() +
                 "\", which does not exist";
        return FileKind::Unusable;
    }
    return FileKind::Present;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Text whose first line ends with a carriage return alone has its lines end so throughout.
void FindLineEnds(LineInput& input) {
    for (;;) {
        std::string_view text = input.Pending();
        size_t end = text.find_first_of("\r\n");
        if (end != std::string_view::npos && text[end] == '\n') {
            return;
        }
        if (end != std::string_view::npos && (end + 1 < text.size() || input.AtEnd())) {
            if (end + 1 == text.size() || text[end + 1] != '\n') {
                input.EndLinesAtCarriageReturns();
            }
            return;
        }
        if (input.AtEnd()) {
            return;
        }
        input.ReadMore();
    }
}

// Reads the header lines; the input is then at the first data line.
bool ReadHeader(LineInput& input, ImportLayout& layout, std::string& error) {
    // Text saved by spreadsheets often starts with a byte order mark; it is no part of the data.
    while (!input.AtEnd() && input.Pending().size() < kByteOrderMark.size()) {
        input.ReadMore();
    }
    if (input.Pending().starts_with(kByteOrderMark)) {
        input.Consume(kByteOrderMark.size());
    }
    FindLineEnds(input);
    for (;;) {
        std::string_view text = input.Lines();
        if (ParseImportHeader(text, layout, error) != HeaderResult::Ok) {
            return false;
        }
        if (layout.reachedData || input.AtEnd()) {
            input.Consume(layout.dataStart);
            return true;
        }
        input.ReadMore();
    }
}

// The first lines of the data, to find the separator from: the first kSampleLines lines (all
// there are when fewer) within the first kSampleBytes, whatever the pieces the input comes in.
std::string_view SampleLines(LineInput& input) {
    constexpr size_t kSampleLines = 100;
    constexpr size_t kSampleBytes = size_t(1) << 18;
    size_t scanned = 0;
    size_t lines = 0;
    size_t wholeLines = 0; // bytes up to the end of the last line seen
    for (;;) {
        std::string_view text = input.Pending();
        size_t limit = std::min(text.size(), kSampleBytes);
        for (; scanned < limit && lines < kSampleLines; ++scanned) {
            if (text[scanned] == '\n') {
                ++lines;
                wholeLines = scanned + 1;
            }
        }
        if (lines >= kSampleLines || text.size() >= kSampleBytes) {
            return text.substr(0, wholeLines);
        }
        if (input.AtEnd()) {
            return text;
        }
        input.ReadMore();
    }
}

} // namespace

int RunImport(Course& course, const ImportRequest& request, OutBuffer& out, OutBuffer& err) {
    auto fail = [&](std::string_view what, int status) {
        err.Write("vkc: ");
        err.Write(what);
        err.Write("; nothing imported\n");
        return status;
    };
    const ImportOptions& options = request.options;
    std::u16string path;
    if (!CoursePath(request.file, path)) {
        return fail(std::string(request.file) + ": the path is too long for a course", 2);
    }
    LineInput input(request.input, request.pieceSize);
    ImportLayout layout;
    std::string headerError;
    if (!ReadHeader(input, layout, headerError)) {
        return fail(headerError, 2);
    }

    // The separator: the user's, the header's, else the one the data shows. Lines without any
    // of these say, as ever, A|B: split at the first '|' unless columns are named.
    char separator = options.separator != 0 ? options.separator : layout.separator;
    bool columnsNamed = options.columnA >= 0 || layout.hasColumnNames || layout.deckColumn >= 0 ||
                        layout.guidColumn >= 0 || layout.notetypeColumn >= 0 ||
                        layout.tagsColumn >= 0;
    bool barLines = false;
    if (separator == 0) {
        separator = DetectSeparator(SampleLines(input));
        barLines = (separator == 0 || separator == '|') && !columnsNamed;
        if (separator == 0) {
            separator = '\t';
        }
    }
    ImportColumns columns = ResolveColumns(layout, separator, options.columnA, options.columnB);

    std::string reason;
    FileKind kind = FileAt(request.file, reason);
    bool isNew = kind == FileKind::Missing;
    switch (kind) {
    case FileKind::Missing:
        course.Reset(false);
        course.direction = 1;
        break;
    case FileKind::Unusable:
        return fail(std::string(request.file) + ": " + reason, 2);
    case FileKind::Present: {
        LoadOutcome outcome = LoadCourse(course, request.file, reason);
        if (outcome != LoadOutcome::Loaded) {
            return fail(std::string(request.file) + ": " + reason,
                        outcome == LoadOutcome::Failed ? 1 : 2);
        }
        break;
    }
    }

    DuplicateRule duplicates = options.hasDuplicateRule ? options.duplicates
                               : layout.hasMatchRule    ? layout.matchRule
                                                        : DuplicateRule::Skip;
    ImportTarget target(course, path.c_str());
    Importer importer(course, target, options, layout, duplicates, err);
    int32_t line = layout.headerLines + 1;
    for (;;) {
        bool last = input.AtEnd();
        std::string_view text = input.Lines();
        importer.SetPiece(text);
        if (barLines) {
            line = ImportBarLines(importer, text, line);
            input.Consume(text.size());
        } else {
            input.Consume(ImportRecords(importer, text, separator, columns, last, line));
        }
        if (last) {
            break;
        }
        input.ReadMore();
    }
    if (input.Failed()) {
        return fail("cannot read the input", 2);
    }
    importer.ReportUnshown();
    bool changed = importer.Added() > 0 || importer.Updated() > 0;
    if (isNew) {
        course.currentLesson = course.lessons.size > 0 ? 0 : -1;
    }
    if (changed && !target.Save()) {
        return fail(std::string(request.file) + ": cannot be saved", 1);
    }
    // The skipped lines come before the summary on a terminal that shows both.
    err.Flush();
    out.Write("added ");
    out.WriteInt(importer.Added());
    if (duplicates == DuplicateRule::Update) {
        out.Write(", updated ");
        out.WriteInt(importer.Updated());
    }
    out.Write(", already there ");
    out.WriteInt(importer.AlreadyThere());
    out.Write(", skipped ");
    out.WriteInt(importer.Skipped());
    out.Put('\n');
    if (!changed && importer.AlreadyThere() == 0) {
        err.Write("vkc: no line gave an entry; ");
        err.Write(request.file);
        err.Write(isNew ? " is not made\n" : " stays as it was\n");
        return 1;
    }
    return 0;
}
