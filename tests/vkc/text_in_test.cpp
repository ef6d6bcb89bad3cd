// Texts on the way in: delimited records, the A|B rule and the header lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/vkc/delimited.h"
#include "tools/vkc/import_header.h"

namespace {

struct Record {
    int32_t line;
    std::vector<std::string> fields;
    bool operator==(const Record&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Record& r) {
    os << "line " << r.line << ":";
    for (const auto& f : r.fields) {
        os << " [" << f << "]";
    }
    return os;
}

// Every record of text, with "!" as the only field of a record whose quotes are not closed.
std::vector<Record> Split(std::string_view text, char separator) {
    RecordReader reader(text, separator);
    std::vector<Record> records;
    for (;;) {
        RecordReader::Result result = reader.Next();
        if (result == RecordReader::Result::End) {
            return records;
        }
        Record record{reader.Line(), {}};
        if (result == RecordReader::Result::Unclosed) {
            record.fields.push_back("!");
        } else {
            for (size_t i = 0; i < reader.FieldCount(); ++i) {
                record.fields.emplace_back(reader.Field(i));
            }
        }
        records.push_back(record);
    }
}

TEST(RecordReader, SplitsFieldsAndRecords) {
    struct Case {
        const char* text;
        char separator;
        std::vector<Record> records;
    };
    const Case cases[] = {
        {"a\tb\tc\n", '\t', {{1, {"a", "b", "c"}}}},
        {"a\tb", '\t', {{1, {"a", "b"}}}},
        {"a\tb\r\nc\td\r\n", '\t', {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"a\t\t\n", '\t', {{1, {"a", "", ""}}}},
        {"\n\nx\n", '\t', {{1, {""}}, {2, {""}}, {3, {"x"}}}},
        {"a;b,c\n", ';', {{1, {"a", "b,c"}}}},
        {"\"a\tb\"\tc\n", '\t', {{1, {"a\tb", "c"}}}},
        {"\"say \"\"hi\"\"\"\tx\n", '\t', {{1, {"say \"hi\"", "x"}}}},
        {"\"two\nlines\"\tx\ny\tz\n", '\t', {{1, {"two\nlines", "x"}}, {3, {"y", "z"}}}},
        {"\"keep\r\n\"\tx\r\n", '\t', {{1, {"keep\r\n", "x"}}}},
        {"\"\"\t\"\"\n", '\t', {{1, {"", ""}}}},
        {"\"q\"tail\tx\n", '\t', {{1, {"qtail", "x"}}}},
        {"\"q\"\r\n", '\t', {{1, {"q"}}}},
        {"mid\"quote\tx\n", '\t', {{1, {"mid\"quote", "x"}}}},
        {"a\n\"open\tx\ny\n", '\t', {{1, {"a"}}, {2, {"!"}}}},
        {"a first field of some length\t\tthe \"third\" one\r\nnext\t\"quoted\"\n",
         '\t',
         {{1, {"a first field of some length", "", "the \"third\" one"}}, {2, {"next", "quoted"}}}},
        {"0123456789abcde\t\"x\"\t\r\r\n", '\t', {{1, {"0123456789abcde", "x", "\r"}}}},
    };
    // A record far enough from the end of the text is split in one scan over its line; the
    // same records must come out of it, so each text is also read with a long line after it.
    const std::string after = "a line of more than sixteen bytes\n";
    for (const Case& c : cases) {
        EXPECT_EQ(Split(c.text, c.separator), c.records) << c.text;
        std::string text = c.text;
        if (text.ends_with('\n') && c.records.back().fields[0] != "!") {
            std::vector<Record> records = c.records;
            records.push_back({int32_t(std::count(text.begin(), text.end(), '\n')) + 1,
                               {after.substr(0, after.size() - 1)}});
            EXPECT_EQ(Split(text + after, c.separator), records) << c.text;
        }
    }
}

TEST(RecordReader, MarksBlankLinesOnly) {
    RecordReader reader("\n\"\"\n\r\n", '\t');
    ASSERT_EQ(reader.Next(), RecordReader::Result::Record);
    EXPECT_TRUE(reader.Blank());
    ASSERT_EQ(reader.Next(), RecordReader::Result::Record);
    EXPECT_FALSE(reader.Blank()); // an empty quoted field is a field
    ASSERT_EQ(reader.Next(), RecordReader::Result::Record);
    EXPECT_TRUE(reader.Blank());
    EXPECT_EQ(reader.Next(), RecordReader::Result::End);
}

TEST(BarLine, SplitsAtTheFirstBarAsTheBulkAddDialogDoes) {
    struct Case {
        const char* line;
        const char* a;
        const char* b;
    };
    const Case cases[] = {
        {"Dog|Der Hund\r", "Dog", "Der Hund"},
        {"a|b|c", "a", "b|c"},
        {"|b", "", "b"},
        {"a|", "a", ""},
        {"no bar", "no bar", ""},
        {" | x ", " ", " x "},
        {"a|b\r\r", "a", "b\r"},
        {"a\rb|c", "a\rb", "c"},
        {"\r", "", ""},
    };
    for (const Case& c : cases) {
        BarLine parts = SplitBarLine(c.line);
        EXPECT_EQ(parts.a, c.a) << c.line;
        EXPECT_EQ(parts.b, c.b) << c.line;
    }
}

TEST(ImportHeader, ReadsSeparatorColumnsAndDeckColumn) {
    struct Case {
        const char* text;
        char separator;
        int32_t a, b, lesson, score;
        int32_t lines;
    };
    const Case cases[] = {
        {"Dog|Hund\n", 0, 0, 1, -1, -1, 0},
        {"#separator:tab\n#html:false\n#columns:A\tB\tLesson\tScore\n#deck column:3\nx", '\t', 0, 1,
         2, 3, 4},
        {"#separator:Pipe\r\n#columns:Score|b|a\r\nx", '|', 2, 1, -1, 0, 2},
        {"#separator:,\n#deck column:1\n#columns:lesson,A,B\n", ',', 1, 2, 0, -1, 3},
        {"#separator:semicolon\n#tags column:4\n", ';', 0, 1, -1, -1, 2},
        {"#separator:\t\n", '\t', 0, 1, -1, -1, 1},
        {"#columns:A\tB\n", 0, 0, 1, -1, -1, 1}, // columns without a separator: A|B lines
        {"#hash|Raute\n", 0, 0, 1, -1, -1, 0},   // not a header line: data
        {"#note:x|y\n", 0, 0, 1, -1, -1, 0},     // unknown key: data
    };
    for (const Case& c : cases) {
        ImportLayout layout;
        std::string error;
        ASSERT_EQ(ParseImportHeader(c.text, layout, error), HeaderResult::Ok) << c.text;
        EXPECT_EQ(layout.separator, c.separator) << c.text;
        EXPECT_EQ(layout.columnA, c.a) << c.text;
        EXPECT_EQ(layout.columnB, c.b) << c.text;
        EXPECT_EQ(layout.columnLesson, c.lesson) << c.text;
        EXPECT_EQ(layout.columnScore, c.score) << c.text;
        EXPECT_EQ(layout.headerLines, c.lines) << c.text;
        std::string_view text = c.text;
        size_t expectedStart = 0;
        for (int32_t i = 0; i < c.lines; ++i) {
            expectedStart = text.find('\n', expectedStart) + 1;
        }
        EXPECT_EQ(layout.dataStart, expectedStart) << c.text;
    }
}

TEST(ImportHeader, RejectsUnusableValuesWithTheLine) {
    struct Case {
        const char* text;
        HeaderResult result;
        const char* error;
    };
    const Case cases[] = {
        {"#html:false\n#separator:space\n", HeaderResult::BadSeparator,
         "line 2: unsupported separator \"space\" (use tab, pipe, comma or semicolon)"},
        {"#separator:tab\n#deck column:0\n", HeaderResult::BadColumn,
         "line 2: the deck column \"0\" is not a column number"},
        {"#deck column:x3\n", HeaderResult::BadColumn,
         "line 1: the deck column \"x3\" is not a column number"},
    };
    for (const Case& c : cases) {
        ImportLayout layout;
        std::string error;
        EXPECT_EQ(ParseImportHeader(c.text, layout, error), c.result) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
