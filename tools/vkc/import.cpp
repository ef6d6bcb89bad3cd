#include "tools/vkc/import.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "model/course.h"
#include "model/lesson.h"
#include "platform/system/file_hold.h"
#include "platform/system/utf.h"
#include "tools/vkc/course_file.h"
#include "tools/vkc/delimited.h"
#include "tools/vkc/import_entries.h"
#include "tools/vkc/import_header.h"
#include "tools/vkc/import_target.h"
#include "tools/vkc/line_input.h"
#include "tools/vkc/visible_text.h"

namespace {

// Lines by the bulk-add rule; returns the number of the line after them.
int32_t ImportBarLines(EntryImporter& importer, std::string_view text, int32_t line) {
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
size_t ImportRecords(EntryImporter& importer, std::string_view text, char separator,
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
        if (reader.Blank())
            continue;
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
    if (link.type() == std::filesystem::file_type::not_found)
        return FileKind::Missing;
    if (link.type() == std::filesystem::file_type::symlink &&
        std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found) {
        reason = "is a symbolic link to \"" + std::filesystem::read_symlink(path, error).string() +
                 "\", which does not exist";
        return FileKind::Unusable;
    }
    return FileKind::Present;
}

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Text whose lines end with a carriage return alone (no line feed in its first 64 KiB, but a
// carriage return) has them end so throughout.
void FindLineEnds(LineInput& input) {
    constexpr size_t LookBytes = size_t(64) << 10;
    while (!input.AtEnd() && input.Pending().size() < LookBytes)
        input.ReadMore();
    std::string_view start = input.Pending().substr(0, LookBytes);
    if (start.find('\n') == std::string_view::npos && start.find('\r') != std::string_view::npos)
        input.EndLinesAtCarriageReturns();
}

// Reads the header lines; the input is then at the first data line.
bool ReadHeader(LineInput& input, ImportLayout& layout, std::string& error) {
    // Text saved by spreadsheets often starts with a byte order mark; it is no part of the data.
    while (!input.AtEnd() && input.Pending().size() < ByteOrderMark.size())
        input.ReadMore();
    if (input.Pending().starts_with(ByteOrderMark))
        input.Consume(ByteOrderMark.size());
    FindLineEnds(input);
    for (;;) {
        std::string_view text = input.Lines();
        if (ParseImportHeader(text, layout, error) != HeaderResult::Ok)
            return false;
        if (layout.reachedData || input.AtEnd()) {
            input.Consume(layout.dataStart);
            return true;
        }
        input.ReadMore();
    }
}

// The first lines of the data, to find the separator from: the first SampleLineCount lines (all
// there are when fewer) within the first SampleBytes, whatever the pieces the input comes in.
std::string_view SampleLines(LineInput& input) {
    constexpr size_t SampleLineCount = 100;
    constexpr size_t SampleBytes = size_t(1) << 18;
    size_t scanned = 0;
    size_t lines = 0;
    size_t wholeLines = 0; // bytes up to the end of the last line seen
    for (;;) {
        std::string_view text = input.Pending();
        size_t limit = std::min(text.size(), SampleBytes);
        for (; scanned < limit && lines < SampleLineCount; ++scanned) {
            if (text[scanned] == '\n') {
                ++lines;
                wholeLines = scanned + 1;
            }
        }
        if (lines >= SampleLineCount || text.size() >= SampleBytes)
            return text.substr(0, wholeLines);
        if (input.AtEnd())
            return text;
        input.ReadMore();
    }
}

} // namespace

int RunImport(Course& course, const ImportRequest& request, OutBuffer& out, OutBuffer& err) {
    auto fail = [&](std::string_view what, int status) {
        err.Write("vkc: ");
        WriteVisible(what, err); // names and values from the input are quoted in it
        err.Write("; nothing imported\n");
        return status;
    };
    const ImportOptions& options = request.options;
    std::u16string path;
    if (!CoursePath(request.file, path))
        return fail(std::string(request.file) + ": the path is too long for a course", 2);
    LineInput input(request.input, request.pieceSize);
    ImportLayout layout;
    std::string headerError;
    if (!ReadHeader(input, layout, headerError))
        return fail(headerError, 2);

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
        if (separator == 0)
            separator = '\t';
    }
    ImportColumns columns = ResolveColumns(layout, separator, options.columnA, options.columnB);

    // Another import making the same missing course: this one waits, then adds to its file.
    platform::FolderHold making;
    if (!PathExists(request.file))
        making.Take(std::string(request.file).c_str());
    // While the program has the course open, its next save would undo the import.
    platform::ExclusiveFileHold hold;
    if (hold.Take(std::string(request.file).c_str()) == platform::ExclusiveHold::Busy)
        return fail(std::string(request.file) + ": is open in Varnok; close it there first", 1);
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
    EntryImporter importer(course, target, options, layout, duplicates, err);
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
        if (last)
            break;
        input.ReadMore();
    }
    if (input.Failed())
        return fail("cannot read the input", 2);
    importer.ReportUnshown();
    bool changed = importer.Added() > 0 || importer.Updated() > 0;
    if (isNew)
        course.currentLesson = course.lessons.size > 0 ? 0 : -1;
    if (changed && !target.Save())
        return fail(std::string(request.file) + ": cannot be saved", 1);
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
        WriteVisible(request.file, err);
        err.Write(isNew ? " is not made\n" : " stays as it was\n");
        return 1;
    }
    return 0;
}
