#include "tools/vkc/import.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "files/course_format.h"
#include "model/course.h"
#include "model/lesson.h"
#include "platform/system/file_hold.h"
#include "platform/system/utf.h"
#include "tools/vkc/course_file.h"
#include "tools/vkc/delimited.h"
#include "tools/vkc/import_header.h"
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

class Importer {
public:
    Importer(Course& course, ImportTarget& target, std::string_view lessonOption, OutBuffer& err)
        : course_(course), target_(target), err_(err) {
        for (int32_t i = 0; i < course_.lessons.size; ++i) {
            const auto* lesson = static_cast<const Lesson*>(course_.lessons.data[i]);
            if (lesson != nullptr) {
                lessons_.emplace(lesson->name != nullptr ? lesson->name : u"", i);
            }
        }
        if (!lessonOption.empty()) {
            optionLesson_ = platform::ToUtf16(lessonOption);
        }
    }

    void Add(int32_t line, std::string_view a, std::string_view b, std::string_view lesson,
             std::string_view scoreText) {
        if (a.empty() || b.empty()) {
            Skip(line, a.empty() && b.empty() ? "A and B are empty"
                       : a.empty()            ? "A is empty"
                                              : "B is empty");
            return;
        }
        int32_t score = 0;
        if (!scoreText.empty() && !ParseScore(scoreText, score)) {
            Skip(line, "the score \"" + std::string(scoreText) + "\" is not a whole number");
            return;
        }
        // A NUL byte is the only way to U+0000, which would cut the text short.
        if (mayHoldNul_ &&
            (a.find('\0') != std::string_view::npos || b.find('\0') != std::string_view::npos)) {
            Skip(line, "a text holds a NUL character");
            return;
        }
        a_.Decode(a, InPieceWithReadAhead(a));
        b_.Decode(b, InPieceWithReadAhead(b));
        if (!EntryTextsFit(a_.size(), b_.size())) {
            Skip(line, "the texts are too long for a course file (" + std::to_string(a_.size()) +
                           " and " + std::to_string(b_.size()) + " characters; at most " +
                           std::to_string(MaxEntryTextsLength) + " together)");
            return;
        }

        int32_t index = LessonFor(line, lesson);
        if (index < 0) {
            return;
        }
        target_.Add(index, a_.View(), b_.View(), score);
        ++added_;
    }

    void Skip(int32_t line, std::string_view why) {
        err_.Write("vkc: line ");
        err_.WriteInt(line);
        err_.Write(": skipped: ");
        err_.Write(why);
        err_.Put('\n');
        ++skipped_;
    }

    // The text that the next lines come from. When it holds no NUL byte, no field needs
    // looking at for one.
    void SetPiece(std::string_view text) {
        piece_ = text;
        mayHoldNul_ = !text.empty() && std::memchr(text.data(), 0, text.size()) != nullptr;
    }

    int64_t Added() const { return added_; }
    int64_t Skipped() const { return skipped_; }

private:
    // Whether field lies in the piece with bytes of it after its end to read ahead into;
    // fields of quoted text lie elsewhere.
    bool InPieceWithReadAhead(std::string_view field) const {
        auto at = reinterpret_cast<uintptr_t>(field.data());
        auto start = reinterpret_cast<uintptr_t>(piece_.data());
        return at >= start &&
               at + field.size() + platform::kDecodeReadAhead <= start + piece_.size();
    }

    // The lesson that takes a line's entry: the one it names, else --lesson, else the current
    // lesson, else "Lesson1". A lesson that is missing is added at the end. -1 when the name
    // cannot be stored.
    int32_t LessonFor(int32_t line, std::string_view name) {
        if (name.empty()) {
            if (defaultLesson_ < 0) {
                if (!optionLesson_.empty()) {
                    defaultLesson_ = FindOrAdd(optionLesson_);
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
        name_.clear();
        platform::AppendUtf16(name_, name);
        if (!LessonNameFits(name_.size())) {
            Skip(line, "the lesson name is too long for a course file (" +
                           std::to_string(name_.size()) + " characters; at most " +
                           std::to_string(MaxLessonNameLength) + ")");
            return -1;
        }
        if (name.find('\0') != std::string_view::npos) {
            Skip(line, "the lesson name holds a NUL character");
            return -1;
        }
        lastName_.assign(name);
        lastIndex_ = FindOrAdd(name_);
        return lastIndex_;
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
    std::unordered_map<std::u16string, int32_t> lessons_;
    std::u16string optionLesson_;
    int32_t defaultLesson_ = -1;
    std::string lastName_;
    int32_t lastIndex_ = -1;
    Utf16Text a_, b_;
    std::u16string name_;
    int64_t added_ = 0;
    int64_t skipped_ = 0;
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
        if (content.empty() || content == "\r") {
            // An empty line is no entry, as in the bulk-add dialog.
        } else if (content.find('|') == std::string_view::npos) {
            importer.Skip(line, "no | between A and B");
        } else {
            BarLine parts = SplitBarLine(content);
            importer.Add(line, parts.a, parts.b, {}, {});
        }
        pos = end + 1;
        ++line;
    }
    return line;
}

std::string_view FieldOrEmpty(const RecordReader& reader, int32_t column) {
    return column >= 0 && size_t(column) < reader.FieldCount() ? reader.Field(size_t(column))
                                                               : std::string_view();
}

// Records of whole lines; returns how much of text was used. A record whose quotes are still
// open at the end of text is left for the next call unless the input has ended.
size_t ImportRecords(Importer& importer, std::string_view text, const ImportLayout& layout,
                     bool last, int32_t& line) {
    RecordReader reader(text, layout.separator, line);
    for (;;) {
        RecordReader::Result result = reader.Next();
        if (result == RecordReader::Result::End) {
            line = reader.NextLine();
            return text.size();
        }
        if (result == RecordReader::Result::Unclosed) {
            if (!last) {
                line = reader.Line();
                return reader.RecordStart();
            }
            importer.Skip(reader.Line(), "a quoted field is not closed before the end");
            continue;
        }
        if (reader.Blank()) {
            continue;
        }
        importer.Add(reader.Line(), FieldOrEmpty(reader, layout.columnA),
                     FieldOrEmpty(reader, layout.columnB),
                     FieldOrEmpty(reader, layout.columnLesson),
                     FieldOrEmpty(reader, layout.columnScore));
    }
}

// Reads the header lines; the input is then at the first data line.
bool ReadHeader(LineInput& input, ImportLayout& layout, std::string& error) {
    // Text saved by spreadsheets often starts with a byte order mark; it is no part of the data.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    while (!input.AtEnd() && input.Pending().size() < kByteOrderMark.size()) {
        input.ReadMore();
    }
    if (input.Pending().starts_with(kByteOrderMark)) {
        input.Consume(kByteOrderMark.size());
    }
    for (;;) {
        std::string_view text = input.Lines();
        if (ParseImportHeader(text, layout, error) != HeaderResult::Ok) {
            return false;
        }
        if (layout.dataStart < text.size() || input.AtEnd()) {
            input.Consume(layout.dataStart);
            return true;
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
    // While the program has the course open, its next save would undo the import.
    platform::ExclusiveFileHold hold;
    if (hold.Take(std::string(request.file).c_str()) == platform::ExclusiveHold::Busy) {
        return fail(std::string(request.file) + ": is open in Varnok; close it there first", 1);
    }
    bool isNew = !PathExists(request.file);
    if (isNew) {
        course.Reset(false);
        course.direction = 1;
    } else {
        std::string reason;
        LoadOutcome outcome = LoadCourse(course, request.file, reason);
        if (outcome != LoadOutcome::Loaded) {
            return fail(std::string(request.file) + ": " + reason,
                        outcome == LoadOutcome::Failed ? 1 : 2);
        }
    }

    ImportTarget target(course, path.c_str());
    Importer importer(course, target, request.lesson, err);
    int32_t line = layout.headerLines + 1;
    for (;;) {
        bool last = input.AtEnd();
        std::string_view text = input.Lines();
        importer.SetPiece(text);
        if (layout.separator == 0) {
            line = ImportBarLines(importer, text, line);
            input.Consume(text.size());
        } else {
            input.Consume(ImportRecords(importer, text, layout, last, line));
        }
        if (last) {
            break;
        }
        input.ReadMore();
    }
    if (input.Failed()) {
        return fail("cannot read the input", 2);
    }
    if (isNew) {
        course.currentLesson = course.lessons.size > 0 ? 0 : -1;
    }
    if (isNew || importer.Added() > 0) {
        if (!target.Save()) {
            return fail(std::string(request.file) + ": cannot be saved", 1);
        }
    }
    // The skipped lines come before the summary on a terminal that shows both.
    err.Flush();
    out.Write("added ");
    out.WriteInt(importer.Added());
    out.Write(", skipped ");
    out.WriteInt(importer.Skipped());
    out.Put('\n');
    return 0;
}
