#include "tools/vkc/import.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>

#include "model/course.h"
#include "model/lesson.h"
#include "platform/system/file_hold.h"
#include "platform/system/stream_kind.h"
#include "platform/system/utf.h"
#include "tools/vkc/course_file.h"
#include "tools/vkc/delimited.h"
#include "tools/vkc/import_entries.h"
#include "tools/vkc/import_header.h"
#include "tools/vkc/import_header_row.h"
#include "tools/vkc/import_pieces.h"
#include "tools/vkc/import_target.h"
#include "tools/vkc/line_input.h"
#include "tools/vkc/run_separator.h"
#include "tools/vkc/text_encoding.h"
#include "tools/vkc/visible_text.h"

namespace {

bool MayHoldCloze(std::string_view text) {
    return text.find("{{") != std::string_view::npos;
}

// Lines by the bulk-add rule; returns the number of the line after them. The line headerRow
// (0 for none) names the columns.
int32_t ImportBarLines(EntryImporter& importer, std::string_view text, int32_t line,
                       int32_t headerRow) {
    size_t pos = 0;
    while (pos < text.size()) {
        const char* at =
            static_cast<const char*>(std::memchr(text.data() + pos, '\n', text.size() - pos));
        size_t end = at == nullptr ? text.size() : size_t(at - text.data());
        std::string_view content = text.substr(pos, end - pos);
        if (content.empty() || content == "\r" || content.front() == '#' || line == headerRow) {
            // An empty line is no entry, as in the bulk-add dialog; a '#' line is a comment.
        } else if (content.find('|') == std::string_view::npos) {
            if (IsCategoryLine(content))
                importer.SetCategory(line, CategoryName(content));
            else if (MayHoldCloze(content))
                importer.Add(line, {SplitBarLine(content).a, {}, {}, {}});
            else if (importer.IsUtf8(line, content))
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

// The entry of a record that is neither blank nor the header row. Inlined: ImportRecords
// takes it for every line.
[[gnu::always_inline]] inline void ImportRecord(EntryImporter& importer, const RecordReader& reader,
                                                const ImportColumns& columns) {
    int32_t needed = std::max(columns.a, columns.b) + 1;
    if (reader.FieldCount() == 1 && IsCategoryLine(reader.Field(0))) {
        importer.SetCategory(reader.Line(), CategoryName(reader.Field(0)));
        return;
    }
    auto field = [&](int32_t column) {
        return column >= 0 && size_t(column) < reader.FieldCount() ? reader.Field(size_t(column))
                                                                   : std::string_view();
    };
    if (reader.FieldCount() < size_t(needed) &&
        !(size_t(columns.a) < reader.FieldCount() && MayHoldCloze(field(columns.a)))) {
        bool text = true;
        for (size_t i = 0; i < reader.FieldCount() && text; ++i)
            text = importer.IsUtf8(reader.Line(), reader.Field(i));
        if (!text)
            return;
        importer.Skip(reader.Line(), Problem::MissingColumn,
                      "the line has " + std::to_string(reader.FieldCount()) +
                          (reader.FieldCount() == 1 ? " field" : " fields") + "; A is column " +
                          std::to_string(columns.a + 1) + ", B column " +
                          std::to_string(columns.b + 1));
        return;
    }
    importer.Add(reader.Line(),
                 {field(columns.a), field(columns.b), field(columns.lesson), field(columns.score)});
}

// A quoted field runs on for at most this much: a quote left open by mistake must neither hold
// the rest of the input in memory nor make it be read again and again.
constexpr size_t MaxQuotedBytes = size_t(4) << 20;

// Records of whole lines; returns how much of text was used. A record whose quotes are still
// open at the end of text is left for the next call unless the input has ended or the record
// is longer than MaxQuotedBytes: then it is reported, and the lines after its first are read
// on their own. The record on line headerRow (0 for none) names the columns.
size_t ImportRecords(EntryImporter& importer, std::string_view text, std::string_view separator,
                     const ImportColumns& columns, bool last, int32_t headerRow, int32_t& line) {
    size_t base = 0;
    RecordReader reader(text, separator, line);
    for (;;) {
        RecordReader::Result result = reader.Next();
        if (result == RecordReader::Result::End) {
            line = reader.NextLine();
            return text.size();
        }
        if (result == RecordReader::Result::Unclosed) {
            if (!last && text.size() - (base + reader.RecordStart()) <= MaxQuotedBytes) {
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
        if (reader.Blank() || reader.Line() == headerRow)
            continue;
        ImportRecord(importer, reader, columns);
    }
}

// The data lines of a large input, read as ImportRecords reads them, with the pieces made
// ready on threads: a piece that starts at a record is taken from what they made of it; one
// that starts inside a quoted field open at the end of the piece before (or has one open at
// its own end) is read here, the open record and the lines after it with it. False when a line
// is not UTF-8: invalid is its number, invalidText the text read with it.
bool ImportPieces(EntryImporter& importer, LineInput& input, const PieceLayout& layout, int threads,
                  int32_t headerLine, int32_t& line, int32_t& invalid, std::string& invalidText) {
    PieceThreads pieces(input, layout, threads);
    // The pieces whose records the file's thread may still be writing (the mark after them),
    // and nothing of theirs left when the pieces go.
    std::deque<uint64_t> writing;
    struct Written {
        EntryImporter& importer;
        std::deque<uint64_t>& writing;
        ~Written() {
            if (!writing.empty())
                importer.PreparedWritten(writing.back(), true);
        }
    } written{importer, writing};
    std::string carry; // an open record and the lines after it
    while (Piece* next = pieces.Next()) {
        const Piece& piece = *next;
        // Once the piece is read, its records go to the file, and the pieces whose records are
        // written go back to the threads (nothing of them may be used after).
        auto taken = [&] {
            writing.push_back(importer.PutPrepared());
            while (!writing.empty() &&
                   importer.PreparedWritten(writing.front(),
                                            writing.size() >= PieceThreads::HeldPieces)) {
                writing.pop_front();
                pieces.Release();
            }
        };
        if (carry.empty() && piece.whole) {
            importer.SetPiece(piece.text, piece.mayHoldNul);
            for (const PieceLine& made : piece.lines) {
                int32_t at = line + made.line;
                if (at == headerLine)
                    continue;
                std::string_view bytes = piece.text.substr(made.lessonAt, made.lessonSize);
                if (made.record != NoRecord) {
                    importer.AddPrepared(made, at, piece.records.Data() + made.record, bytes);
                } else {
                    RecordReader reader(bytes, layout.separator, at);
                    reader.Next();
                    ImportRecord(importer, reader, layout.columns);
                }
            }
            line += piece.lineCount;
            if (importer.InvalidLine() > 0) {
                invalid = importer.InvalidLine();
                invalidText.assign(piece.text);
                return false;
            }
            taken();
            continue;
        }
        std::string_view text = piece.text;
        if (!carry.empty()) {
            carry.append(text);
            text = carry;
        }
        importer.SetPiece(text);
        size_t used = ImportRecords(importer, text, layout.separator, layout.columns, piece.last,
                                    headerLine, line);
        if (importer.InvalidLine() > 0) {
            invalid = importer.InvalidLine();
            invalidText.assign(text);
            return false;
        }
        if (text.data() == carry.data())
            carry.erase(0, used);
        else
            carry.assign(text.substr(used));
        taken();
    }
    return true;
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

// The encoding of the input: the one asked for (auto: the one it looks like), else UTF-16 where
// it starts with that byte order mark, else UTF-8. From then on the input is UTF-8. read names
// the encoding read where it is not UTF-8. 0, else the exit status with the error said.
int SetUpEncoding(LineInput& input, std::string_view wanted, EncodingConverter& converter,
                  std::string& read, std::string& error) {
    constexpr size_t LookBytes = 256;
    while (!input.AtEnd() && input.Pending().size() < LookBytes)
        input.ReadMore();
    std::string_view start = input.Pending();
    if (wanted == "auto") {
        constexpr size_t GuessBytes = size_t(1) << 20;
        while (!input.AtEnd() && input.Pending().size() < GuessBytes)
            input.ReadMore();
        read = GuessEncoding(input.Pending().substr(0, GuessBytes));
    } else if (!wanted.empty()) {
        read = IsUtf8Name(wanted) ? std::string() : std::string(wanted);
    } else if (start.starts_with("\xFF\xFE") &&
               !start.starts_with(std::string_view("\xFF\xFE\0\0", 4))) {
        read = "UTF-16LE";
        input.Consume(2);
    } else if (start.starts_with("\xFE\xFF")) {
        read = "UTF-16BE";
        input.Consume(2);
    } else if (std::string_view wide = Utf16WithoutMark(start); !wide.empty()) {
        // Without its mark the order of the bytes is a guess: the user says it.
        error = "the text looks like " + std::string(wide) +
                " without its byte order mark: read it with --encoding " + std::string(wide) +
                " (or --encoding auto)";
        return 1;
    }
    if (read.empty())
        return 0;
    if (!converter.Open(read)) {
        error = "--encoding: the system knows no encoding \"" + read + "\"";
        return 2;
    }
    input.ConvertWith(converter);
    return 0;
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

// The first records of the data (blank and category lines left out), to find a header row and
// the columns of numbers from; line is the number of the first line of sample.
Rows SampleRows(std::string_view sample, std::string_view separator, int32_t line,
                int32_t& firstLine) {
    constexpr size_t SampleRowCount = 50;
    Rows rows;
    RecordReader reader(sample, separator, line);
    while (rows.size() < SampleRowCount && reader.Next() == RecordReader::Result::Record) {
        if (reader.Blank() || (reader.FieldCount() == 1 && IsCategoryLine(reader.Field(0))))
            continue;
        if (rows.empty())
            firstLine = reader.Line();
        rows.emplace_back();
        for (size_t i = 0; i < reader.FieldCount(); ++i)
            rows.back().emplace_back(reader.Field(i));
    }
    return rows;
}

// Word lists of "word::translation" lines: every line holds "::" (and no cloze markup).
std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return joined;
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
    int64_t bytesLeft = platform::BytesLeft(request.input);
    LineInput input(request.input, request.pieceSize);
    EncodingConverter converter;
    std::string encoding;
    std::string encodingError;
    if (int status = SetUpEncoding(input, options.encoding, converter, encoding, encodingError);
        status != 0)
        return fail(encodingError, status);
    ImportLayout layout;
    std::string headerError;
    if (!ReadHeader(input, layout, headerError))
        return fail(headerError, 2);

    // The separator: the user's, the header's, else the one the data shows. Lines without any
    // of these say, as ever, A|B: split at the first '|' unless columns are named.
    std::string separator = !options.separator.empty() ? options.separator : layout.separator;
    bool detected = separator.empty();
    std::string_view sample = SampleLines(input);
    if (detected) {
        // A run such as "::" or "/////" that every line holds equally often beats a character
        // that splits only some of the lines steadily (a comma within the texts); not a tab,
        // which texts hardly hold, while a deck column may hold "::" on every line.
        bool everyLine = false;
        char found = DetectSeparator(sample, &everyLine);
        std::string run = everyLine || found == '\t' ? std::string() : DetectRunSeparator(sample);
        separator = !run.empty() ? run : found != 0 ? std::string(1, found) : "";
    }

    // Column names: the header's, or the first row's where it names the columns.
    ColumnHints hints;
    int32_t firstRowLine = 0;
    Rows rows = SampleRows(sample, separator.empty() ? "\t" : separator, layout.headerLines + 1,
                           firstRowLine);
    bool namesWanted = !options.columnNameA.empty() || !options.columnNameB.empty() ||
                       !options.lessonColumnName.empty();
    bool headerRow = false;
    bool guessed = false;
    if (layout.hasColumnNames)
        hints.names = SplitColumnNames(layout.columnNames, separator.empty() ? "\t" : separator);
    else if (options.headerRow == HeaderRow::Yes ||
             (options.headerRow == HeaderRow::Guess && namesWanted))
        headerRow = !rows.empty();
    else if (options.headerRow == HeaderRow::Guess)
        headerRow = guessed = LooksLikeHeaderRow(rows);
    // Named after what the text looks like, so that the user can say it. With auto the first
    // megabyte looked like UTF-8, so auto again would fail again.
    auto notUtf8 = [&](int32_t line, std::string_view text) {
        std::string guess = GuessEncoding(text);
        std::string at = "line " + std::to_string(line);
        std::string orAuto = options.encoding == "auto" ? "" : " (or --encoding auto)";
        return fail(guess.empty() ? at + " is not UTF-8 text, and its encoding cannot be told; "
                                         "name it with --encoding NAME"
                                  : at + " is not UTF-8 text; it looks like " + guess +
                                        ": read it with --encoding " + guess + orAuto,
                    1);
    };
    if (headerRow) {
        hints.names = rows.front();
        for (const std::string& name : hints.names)
            if (platform::ValidUtf8Length(name) != name.size())
                return notUtf8(firstRowLine, sample);
    }
    hints.numeric = NumericColumns(rows, headerRow ? 1 : 0);
    auto named = [&](std::string_view name, int32_t& column, std::string& problem) {
        if (name.empty())
            return true;
        column = ColumnNamed(hints.names, name);
        if (column >= 0)
            return true;
        problem = hints.names.empty()
                      ? "no column has a name; the first line names them with --header"
                      : "no column is named \"" + std::string(name) +
                            "\" (the columns: " + JoinNames(hints.names) + ")";
        return false;
    };
    hints.a = options.columnA;
    hints.b = options.columnB;
    hints.lesson = options.lessonColumn;
    std::string problem;
    if (!named(options.columnNameA, hints.a, problem) ||
        !named(options.columnNameB, hints.b, problem) ||
        !named(options.lessonColumnName, hints.lesson, problem))
        return fail(problem, 2);
    if (hints.a >= 0 && hints.a == hints.b)
        return fail("--columns names one column twice", 2);

    bool columnsNamed = options.columnA >= 0 || !hints.names.empty() || hints.a >= 0 ||
                        hints.lesson >= 0 || layout.deckColumn >= 0 || layout.guidColumn >= 0 ||
                        layout.notetypeColumn >= 0 || layout.tagsColumn >= 0;
    bool barLines = detected && (separator.empty() || separator == "|") && !columnsNamed;
    if (separator.empty())
        separator = "\t";
    ImportColumns columns = ResolveColumns(layout, hints);

    // Another import making the same missing course: this one waits, then adds to its file.
    platform::FolderHold making;
    if (!PathExists(request.file))
        making.Take(std::string(request.file).c_str());
    // While the program has the course open, its next save would undo the import.
    platform::ExclusiveFileHold hold;
    if (std::string_view held = HoldRefusal(hold.Take(std::string(request.file).c_str()));
        !held.empty())
        return fail(std::string(request.file) + std::string(held), 1);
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
    int32_t headerLine = headerRow ? firstRowLine : 0;
    // A large input is made ready on other threads where there are cores for them, piece by
    // piece; a small one is read here, as the threads and their room would cost more than
    // they give. Where the size is not known ahead, the first part is read here in any case.
    constexpr int64_t ThreadsFrom = int64_t(6) << 20;
    int threads = barLines || input.AtEnd()                   ? 0
                  : request.threads >= 0                      ? request.threads
                  : bytesLeft < 0 || bytesLeft >= ThreadsFrom ? PieceThreads::Wanted()
                                                              : 0;
    int64_t readHere = request.threads < 0 && bytesLeft < 0 ? ThreadsFrom : 0;
    bool done = false;
    for (int64_t seen = 0; !done && !(threads > 0 && seen >= readHere);) {
        bool last = input.AtEnd();
        std::string_view text = input.Lines();
        importer.SetPiece(text);
        if (barLines) {
            line = ImportBarLines(importer, text, line, headerLine);
            input.Consume(text.size());
        } else {
            input.Consume(
                ImportRecords(importer, text, separator, columns, last, headerLine, line));
        }
        if (importer.InvalidLine() > 0)
            return notUtf8(importer.InvalidLine(), text);
        seen += int64_t(text.size());
        done = last;
        if (!last)
            input.ReadMore();
    }
    if (!done) {
        // This thread then sets the pace, and writing the file is the largest part of its work.
        target.WriteInBackground();
        PieceLayout pieceLayout{separator, columns, layout.html, duplicates};
        std::string invalidText;
        if (int32_t invalid = 0; !ImportPieces(importer, input, pieceLayout, threads, headerLine,
                                               line, invalid, invalidText))
            return notUtf8(invalid, invalidText);
    }
    if (input.Unconvertible()) {
        return fail("line " + std::to_string(input.UnconvertibleLine()) + " is not " + encoding +
                        " text",
                    1);
    }
    if (input.Failed())
        return fail("cannot read the input", 2);
    if (!importer.Finish(threads))
        return fail(std::string(request.file) + ": cannot be saved", 1);
    importer.ReportUnshown();
    bool changed = importer.Added() > 0 || importer.Updated() > 0;
    if (isNew)
        course.currentLesson = course.lessons.size > 0 ? 0 : -1;
    if (changed && !target.Save())
        return fail(std::string(request.file) + ": cannot be saved", 1);
    // The skipped lines come before the summary on a terminal that shows both.
    err.Flush();
    if (options.encoding == "auto") {
        out.Write("read as ");
        out.Write(encoding.empty() ? std::string_view("UTF-8") : std::string_view(encoding));
        out.Put('\n');
    }
    if (headerRow) {
        out.Write("line ");
        out.WriteInt(firstRowLine);
        out.Write(" taken as column names: ");
        WriteVisible(JoinNames(hints.names), out); // the input's text, never the terminal's orders
        if (guessed)
            out.Write("; --no-header imports it");
        out.Put('\n');
    }
    importer.WriteSummary(out);
    if (!changed && importer.AlreadyThere() == 0) {
        err.Write("vkc: no line gave an entry; ");
        WriteVisible(request.file, err);
        err.Write(isNew ? " is not made\n" : " stays as it was\n");
        return 1;
    }
    return 0;
}
