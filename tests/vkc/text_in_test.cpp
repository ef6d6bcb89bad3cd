// Texts on the way in: delimited records, the A|B rule and the header lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tools/vkc/delimited.h"
#include "tools/vkc/import_header.h"
#include "tools/vkc/import_header_row.h"
#include "tools/vkc/import_html.h"
#include "tools/vkc/import_html_paths.h"
#include "tools/vkc/run_separator.h"

namespace {

// Checks the reading side of an import: splitting delimited text into records, cutting a line at
// its first bar, reading '#' header lines, guessing a separator from a sample and turning HTML
// into plain text. Most tests walk a table of inputs with their expected results. The table of
// record texts goes through Split, which drives a RecordReader to its end and copies each result
// into a Record, so whole lists can be compared at once. In the header tests ResolveColumns works
// on the layout that ParseImportHeader has filled, so parsing must succeed first.
struct Record {
    int32_t line;
    // Owned copies, so a record stays valid after the reader has moved on. A lone "!" stands for
    // an unclosed record, so no case should expect that as real data.
    std::vector<std::string> fields;
    // Compares the line number as well as the fields, so right fields on a wrong line still fail.
    bool operator==(const Record&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Record& r) {
    os << "line " << r.line << ":";
    for (const auto& f : r.fields)
        os << " [" << f << "]";
    return os;
}

// Every record of text, with "!" as the only field of a record whose quotes are not closed.
std::vector<Record> Split(std::string_view text, std::string_view separator,
                          RecordReader::Scan scan = RecordReader::Scan::Fast) {
    RecordReader reader(text, separator, 1, scan);
    std::vector<Record> records;
    for (;;) {
        RecordReader::Result result = reader.Next();
        if (result == RecordReader::Result::End)
            return records;
        Record record{reader.Line(), {}};
        if (result == RecordReader::Result::Unclosed)
            record.fields.push_back("!");
        else
            for (size_t i = 0; i < reader.FieldCount(); ++i)
                record.fields.emplace_back(reader.Field(i));
        records.push_back(record);
    }
}

TEST(RecordReader, SplitsFieldsAndRecords) {
    struct Case {
        const char* text;
        const char* separator;
        std::vector<Record> records;
    };
    const Case cases[] = {
        {"a\tb\tc\n", "\t", {{1, {"a", "b", "c"}}}},
        {"a\tb", "\t", {{1, {"a", "b"}}}},
        {"a\tb\r\nc\td\r\n", "\t", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"a\t\t\n", "\t", {{1, {"a", "", ""}}}},
        {"\n\nx\n", "\t", {{1, {""}}, {2, {""}}, {3, {"x"}}}},
        {"a;b,c\n", ";", {{1, {"a", "b,c"}}}},
        {"\"a\tb\"\tc\n", "\t", {{1, {"a\tb", "c"}}}},
        {"\"say \"\"hi\"\"\"\tx\n", "\t", {{1, {"say \"hi\"", "x"}}}},
        {"\"two\nlines\"\tx\ny\tz\n", "\t", {{1, {"two\nlines", "x"}}, {3, {"y", "z"}}}},
        {"\"keep\r\n\"\tx\r\n", "\t", {{1, {"keep\r\n", "x"}}}},
        {"\"\"\t\"\"\n", "\t", {{1, {"", ""}}}},
        {"\"q\"tail\tx\n", "\t", {{1, {"qtail", "x"}}}},
        {"\"q\"\r\n", "\t", {{1, {"q"}}}},
        {"mid\"quote\tx\n", "\t", {{1, {"mid\"quote", "x"}}}},
        {"a\n\"open\tx\ny\n", "\t", {{1, {"a"}}, {2, {"!"}}}},
        {"a first field of some length\t\tthe \"third\" one\r\nnext\t\"quoted\"\n",
         "\t",
         {{1, {"a first field of some length", "", "the \"third\" one"}}, {2, {"next", "quoted"}}}},
        {"0123456789abcde\t\"x\"\t\r\r\n", "\t", {{1, {"0123456789abcde", "x", "\r"}}}},
        {"#note \"open\n#x\na\tb\n", "\t", {{3, {"a", "b"}}}},
        // Separators of several characters, also where their first character stands alone.
        {"a::b:c:::d\n\"x::y\"::z\n", "::", {{1, {"a", "b:c", ":d"}}, {2, {"x::y", "z"}}}},
        {"one/////two////three\n", "/////", {{1, {"one", "two////three"}}}},
        {"a\tb\n# between\n\"#c\"\td\n", "\t", {{1, {"a", "b"}}, {3, {"#c", "d"}}}},
    };
    // A record far enough from the end of the text is split in one scan over its line; the
    // same records must come out of it, so each text is also read with a long line after it.
    const std::string after = "a line of more than thirty-two bytes, read in blocks\n";
    // The fast scans and the plain one read the same records.
    for (RecordReader::Scan scan :
         {RecordReader::Scan::Fast, RecordReader::Scan::Narrow, RecordReader::Scan::Plain}) {
        for (const Case& c : cases) {
            EXPECT_EQ(Split(c.text, c.separator, scan), c.records) << c.text;
            std::string text = c.text;
            if (text.ends_with('\n') && c.records.back().fields[0] != "!") {
                std::vector<Record> records = c.records;
                records.push_back({int32_t(std::count(text.begin(), text.end(), '\n')) + 1,
                                   {after.substr(0, after.size() - 1)}});
                EXPECT_EQ(Split(text + after, c.separator, scan), records) << c.text;
            }
        }
    }
}

// A blank line and a line holding only "" both give one empty field, so the fields cannot tell
// them apart; Blank() does. It speaks of the record just read and has to be asked before the next
// call of Next().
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

// Only the first bar splits, so "a|b|c" gives "a" and "b|c", and a line without a bar goes whole
// into a. Spaces are kept. One carriage return is taken off the end and no more: "a|b\r\r" leaves
// "b\r" in b.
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

TEST(ImportHeader, ReadsEveryHeaderAndFindsTheColumns) {
    struct Case {
        const char* text;
        const char* separator; // the header's; the columns are resolved with tab where it has none
        int32_t a, b, lesson, score;
        int32_t lines;
    };
    const Case cases[] = {
        {"Dog|Hund\n", "", 0, 1, -1, -1, 0},
        {"#separator:tab\n#html:false\n#columns:A\tB\tLesson\tScore\n#deck column:3\nx", "\t", 0, 1,
         2, 3, 4},
        {"#separator:tab\n#html:false\n#columns:Front\tBack\tDeck\tScore\n#deck column:3\nx", "\t",
         0, 1, 2, 3, 4},
        {"#separator:Pipe\r\n#columns:Score|b|a\r\nx", "|", 2, 1, -1, 0, 2},
        {"#separator:,\n#deck column:1\n#columns:lesson,A,B\n", ",", 1, 2, 0, -1, 3},
        {"#separator:semicolon\n#tags column:1\n", ";", 1, 2, -1, -1, 2},
        {"#separator:\t\n", "\t", 0, 1, -1, -1, 1},
        {"#separator:Space\n", " ", 0, 1, -1, -1, 1},
        {"#separator:COLON\n", ":", 0, 1, -1, -1, 1},
        {"#separator:comma\n#columns:Tags,Back,Front\n", ",", 2, 1, -1, -1, 2},
        {"#separator:comma\n#columns:Expression,Meaning,Tags\n", ",", 0, 1, -1, -1, 2},
        // A language's column is a side before a column of unknown name.
        {"#separator:comma\n#columns:Wort,Artikel,Englisch\n", ",", 0, 2, -1, -1, 2},
        // A notes export: GUID, note type and deck first, tags last.
        {"#separator:tab\n#html:true\n#guid column:1\n#notetype column:2\n#deck column:3\n"
         "#tags column:6\nx",
         "\t", 3, 4, 2, -1, 6},
        {"#separator:tab\n#tags column:2\n#deck column:4\n", "\t", 0, 2, 3, -1, 3},
        // Unknown keys and other '#' lines are comments; blank lines among them belong to them.
        {"#name:My words\n# a test file\n\n#deck:Spanish::Verbs\n#notetype:Basic\n#tags:a b\n"
         "#if matches:keep current\n\nx\n",
         "", 0, 1, -1, -1, 7},
        {"#hash|Raute\nx|y\n", "", 0, 1, -1, -1, 1},
    };
    for (const Case& c : cases) {
        ImportLayout layout;
        std::string error;
        ASSERT_EQ(ParseImportHeader(c.text, layout, error), HeaderResult::Ok) << c.text;
        EXPECT_EQ(layout.separator, c.separator) << c.text;
        ColumnHints hints;
        if (layout.hasColumnNames)
            hints.names = SplitColumnNames(layout.columnNames, *c.separator ? c.separator : "\t");
        ImportColumns columns = ResolveColumns(layout, hints);
        EXPECT_EQ(columns.a, c.a) << c.text;
        EXPECT_EQ(columns.b, c.b) << c.text;
        EXPECT_EQ(columns.lesson, c.lesson) << c.text;
        EXPECT_EQ(columns.score, c.score) << c.text;
        EXPECT_EQ(layout.headerLines, c.lines) << c.text;
        std::string_view text = c.text;
        size_t expectedStart = 0;
        for (int32_t i = 0; i < c.lines; ++i)
            expectedStart = text.find('\n', expectedStart) + 1;
        EXPECT_EQ(layout.dataStart, expectedStart) << c.text;
    }
}

TEST(ImportHeader, ReadsDeckHtmlMatchRuleAndByteOrderMarks) {
    ImportLayout layout;
    std::string error;
    ASSERT_EQ(ParseImportHeader("\xEF\xBB\xBF#separator:tab\n\xEF\xBB\xBF#html:True\n"
                                "#deck: Spanish::Verbs \n#if matches:update current\n"
                                "\xEF\xBB\xBFx\ty\n",
                                layout, error),
              HeaderResult::Ok);
    EXPECT_EQ(layout.separator, "\t");
    EXPECT_TRUE(layout.html);
    EXPECT_EQ(layout.deck, "Spanish::Verbs");
    EXPECT_TRUE(layout.hasMatchRule);
    EXPECT_EQ(layout.matchRule, DuplicateRule::Update);
    EXPECT_EQ(layout.headerLines, 4);
    EXPECT_EQ(std::string_view("\xEF\xBB\xBF#separator:tab\n\xEF\xBB\xBF#html:True\n"
                               "#deck: Spanish::Verbs \n#if matches:update current\n"
                               "\xEF\xBB\xBFx\ty\n")
                  .substr(layout.dataStart),
              "x\ty\n");
    // The user's columns come first; the rest are found around them.
    ASSERT_EQ(ParseImportHeader("#separator:tab\n#deck column:1\n", layout, error),
              HeaderResult::Ok);
    ColumnHints hints;
    hints.a = 3;
    ImportColumns columns = ResolveColumns(layout, hints);
    EXPECT_EQ(columns.a, 3);
    EXPECT_EQ(columns.b, 1);
}

TEST(ImportHeader, RejectsUnusableValuesWithTheLine) {
    struct Case {
        const char* text;
        HeaderResult result;
        const char* error;
    };
    const Case cases[] = {
        {"#html:false\n#separator:dash\n", HeaderResult::BadSeparator,
         "line 2: unsupported separator \"dash\" (use Tab, Comma, Semicolon, Space, Pipe, Colon "
         "or the characters)"},
        {"#separator:\"\n", HeaderResult::BadSeparator,
         "line 1: unsupported separator \"\"\" (use Tab, Comma, Semicolon, Space, Pipe, Colon or "
         "the characters)"},
        {"#separator:tab\n#deck column:0\n", HeaderResult::BadColumn,
         "line 2: the deck column \"0\" is not a column number"},
        {"#guid column:x3\n", HeaderResult::BadColumn,
         "line 1: the guid column \"x3\" is not a column number"},
    };
    for (const Case& c : cases) {
        ImportLayout layout;
        std::string error;
        EXPECT_EQ(ParseImportHeader(c.text, layout, error), c.result) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// A separator wins by giving the same number of fields in each record, not by being frequent: the
// tab gives two fields in all three lines of the first sample, while its commas vary. Separators
// inside quotes do not count, nor do blank and comment lines. The result is 0 when nothing fits,
// as with "a,b\nc\nd,e,f\ng\n", where commas give 2, 1, 3 and 1 fields.
TEST(DetectSeparator, FindsTheSeparatorThatGivesSteadyFields) {
    struct Case {
        const char* sample;
        char separator;
    };
    const Case cases[] = {
        {"Hund\tdog, hound\nKatze\tcat\nMaus\tmouse, mice, rodent\n", '\t'},
        {"a,\"b|c; d\",x\ne,f;g,y\nh,i|j,z\n", ','},
        {"\"two\nlines, here\",b\nc,d\n\"e\",\"f, g\"\n", ','},
        {"word;reading;meaning, more\nx;y;z\n", ';'},
        {"Dog|Der Hund\nCat|Die Katze, die Mieze\n", '|'},
        {"Dog|Der Hund, der\n", '|'}, // both steady: the rarer character wins
        {"a\tb\n\n# a comment, with commas\nc\td\n", '\t'},
        {"just words\nno separator at all\n", 0},
        {"a,b\nc\nd,e,f\ng\n", 0}, // no steady count
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectSeparator(c.sample), c.separator) << c.sample;
}

// Separators of several characters, found from the lines alone.
TEST(DetectRunSeparator, FindsTheRunEveryLineHoldsAlike) {
    struct Case {
        const char* sample;
        const char* separator;
    };
    const Case cases[] = {
        {"hello/////hola\nthank you/////gracias\n", "/////"},
        {"Hund::dog\r\nKatze::cat\r\n", "::"},
        {"Hund :: dog\nKatze :: cat\n", " :: "},
        {"Hund :: dog\nKatze::cat\n", "::"}, // not every line has the spaces
        {"Hund - dog\nder Wal-Hai - whale shark\n", " - "},
        {"Hund = dog\nKatze = cat\n", " = "},
        {"//Lektion 1\n# a note\nHund ~~ dog\n\nKatze ~~ cat\n", " ~~ "},
        {"a-b\nc-d\n", ""},                               // a dash without spaces joins words
        {"Hund::dog\nKatze\n", ""},                       // a line without it
        {"a::b::c\nd::e\n", ""},                          // held unequally often
        {"{{c1::Paris}} is a city::capital\nx::y\n", ""}, // cloze markup is no separator
        {"see http://a.example\nsee http://b.example\n", ""},
        {"wait... what\nno... way\n", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectRunSeparator(c.sample), c.separator) << c.sample;
}

// Whether a first row names the columns, both ways: names over data, and word lists whose
// first pair only happens to look like names.
TEST(HeaderRow, TakesNamesAndLeavesWordPairs) {
    struct Case {
        const char* text; // rows of ',' separated cells
        bool header;
    };
    const Case cases[] = {
        {"expression,reading,meaning\n会う,あう,to meet\n青い,あおい,blue\n", true},
        {"Word,Meaning\nHund,dog\nKatze,cat\n", true},
        {"Vokabel,Bedeutung\nHund,dog\nKatze,cat\n", true},
        {"Deutsch,Englisch\nHund,dog\nKatze,cat\n", true},
        {"level,korean,english\n1,가다,to go\n2,오다,to come\n", true},
        {"Kanji,Kana\n犬,いぬ\n猫,ねこ\n", true}, // Latin names over another script
        {"rank,word\n1,Hund\n2,Katze\n", true},
        {"Wort,Artikel,Plural,Englisch\nHund,der,Hunde,dog\nKatze,die,Katzen,cat\n", true},
        {"Front,Rückseite\nHund,dog\n", true},
        {"Hund,dog\nKatze,cat\nMaus,mouse\n", false},
        {"word,Wort\nhouse,Haus\ntree,Baum\n", false}, // two fronts: a word pair
        {"question,Frage\nanswer,Antwort\ntree,Baum\n", false},
        {"answer,respuesta\nhouse,casa\n", false}, // two backs
        {"term,Begriff\nhouse,Haus\n", false},
        {"level,Niveau\nhouse,Haus\n", false}, // one known name among words
        {"Schmetterling,butterfly\nHund,dog\nKatze,cat\n", false},
        {"A,B\nHund,dog\n", false},
        {"1,Hund\n2,Katze\n", false},
        {"Hund,dog\n", false}, // nothing to compare it with
        {"text,Text\nHund,text\n", false},
    };
    for (const Case& c : cases) {
        Rows rows;
        std::string_view text = c.text;
        while (!text.empty()) {
            size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text.remove_prefix(end + 1);
            std::vector<std::string> cells;
            for (size_t start = 0;;) {
                size_t comma = line.find(',', start);
                cells.emplace_back(line.substr(start, comma - start));
                if (comma == std::string_view::npos)
                    break;
                start = comma + 1;
            }
            rows.push_back(cells);
        }
        EXPECT_EQ(LooksLikeHeaderRow(rows), c.header) << c.text;
    }
}

TEST(ImportHtml, GivesTheTextACardShows) {
    struct Case {
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"one<br>two<br/>three<BR />four", "one\ntwo\nthree\nfour"},
        {"<div>first</div><div>second</div>", "first\nsecond"},
        {"lead<div>block</div>tail", "lead\nblock\ntail"},
        {"<p>a</p><p>b</p>", "a\nb"},
        {"<h3>t</h3>x<h7>y</h7><hr>z", "t\nxy\nz"},
        {"<table><tr>a</tr><tr>b</tr></table><blockquote>q</blockquote>", "a\nb\nq"},
        {"<section>s</section><span>i</span><pre>p</pre><header>h</header><em>e</em>",
         "s\ni\np\nh\ne"},
        {"<ul><li>x</li><li>y</li></ul>", "x\ny"},
        {"<b>bold</b> and <span style=\"color: red\">red</span>", "bold and red"},
        {"&amp; &lt;b&gt; &quot;q&quot; &apos;s&#39; caf&eacute; &#233;&#xE9;&#XE9;",
         "& <b> \"q\" 's' caf\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9"},
        {"a&nbsp;b&nbsp;", "a b"},
        {"&unknown; &amp &#xZZ; & alone", "&unknown; &amp &#xZZ; & alone"},
        {"&#0;&#x110000;&#xD800;", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"<img src=\"x.png\">", "[image: x.png]"},
        {"see <IMG alt='a > b' SRC='pic&amp;1.jpg' />", "see [image: pic&1.jpg]"},
        {"[sound:x.mp3]", "[sound: x.mp3]"},
        {"{{c1::Paris::capital}} is in France", "{{c1::Paris::capital}} is in France"},
        {"a < b and c<d", "a < b and c<d"},
        {"x<!-- note -->y<style>p {}</style>z<script>1<2</script>!", "xyz!"},
        {"<div><br></div>", ""},
        {"unclosed <b tag", "unclosed <b tag"},
        // Whitespace as a browser shows it: a run is one space, none at a line's ends.
        {"a  \n\t b\r\n", "a b"},
        {"<div>\n  first\n</div>\n<div> second </div>", "first\nsecond"},
        {"line one\nstill one <br>\n line two", "line one still one\nline two"},
        {"a&nbsp; b", "a b"},
        // Ordered list items are numbered, from the list's start, lists within lists apart.
        {"<ol><li>a</li><li>b</li></ol><ul><li>c</li></ul>", "1. a\n2. b\nc"},
        {"<ol start=\"3\">\n<li>x<ol><li>y</li></ol></li>\n<li>z</li></ol>", "3. x\n1. y\n4. z"},
        // A tag that never ends leaves the rest as text.
        {"<a title=\"x> <b>y</b>", "<a title=\"x> <b>y</b>"},
        // Runs that end in a block of sixteen bytes, at its edge or past it: a space before
        // another, before a tag, at the end; a vertical tab is no space.
        {"<b>abcdefghijklmno p</b>", "abcdefghijklmno p"},
        {"<b>abcdefghijklmnop q</b>", "abcdefghijklmnop q"},
        {"<div>abcdefghijklmn  opqrstuvwxyz abcdefghijklmnopqrstuvwxyz!</div>",
         "abcdefghijklmn opqrstuvwxyz abcdefghijklmnopqrstuvwxyz!"},
        {"abcdefghijklmnopqrstuvwxyz0123 ", "abcdefghijklmnopqrstuvwxyz0123"},
        {"abcdefghijklmnopqrstuvwxyz012 <i>x</i>", "abcdefghijklmnopqrstuvwxyz012 x"},
        {"a\vb\tc\fd\re", "a\vb c d e"},
        {"<B>Gro\xC3\x9F</B>\t", "Gro\xC3\x9F"},
        {"<div><b>x y</b></div><p></p>", "x y"},
        {"<b>[sound:a.mp3]</b>", "[sound: a.mp3]"},
        {"<b>&#91;sound:a.mp3]</b>", "[sound: a.mp3]"},
        {"<br>x", "x"},
        {"<b>x</b><br>", "x"},
        {"<li>x</li>", "x"},
        {"<ol><li>x</li></ol>", "1. x"},
        {"<b>x<b", "x<b"},
        {"<b>x</b >", "x"},
        {"<abcdefghijklmn>x</abcdefghijklmn>", "x"},
    };
    // The plain and the fast reading, the field followed by bytes to read ahead into or not,
    // and the text taken in place where it is a run of the field.
    using Way = std::function<void(std::string_view, std::string&)>;
    std::vector<std::pair<const char*, Way>> ways = {
        {"plain", html_paths::AppendHtmlAsTextPlain},
#if defined(__SSE2__)
        {"sse2",
         [](std::string_view h, std::string& o) { html_paths::AppendHtmlAsTextSse2(h, o, false); }},
        {"sse2 ahead",
         [](std::string_view h, std::string& o) {
             std::string padded = std::string(h) + std::string(32, ' ');
             html_paths::AppendHtmlAsTextSse2(std::string_view(padded).substr(0, h.size()), o,
                                              true);
         }},
#endif
    };
    for (const auto& [name, way] : ways) {
        for (const Case& c : cases) {
            std::string text = "kept:";
            way(c.html, text);
            EXPECT_EQ(text, std::string("kept:") + c.text) << name << ": " << c.html;
        }
    }
    // The quick way gives the same text where it gives one.
    std::string room;
    size_t quick = 0;
    for (const Case& c : cases) {
        std::string padded = std::string(c.html) + std::string(32, ' ');
        std::string_view html = std::string_view(padded).substr(0, std::strlen(c.html));
        std::string_view simple = SimpleHtmlText(html, true, room);
        if (!simple.empty()) {
            EXPECT_EQ(simple, c.text) << c.html;
            ++quick;
        }
        EXPECT_TRUE(SimpleHtmlText(html, false, room).empty()) << c.html;
    }
#if defined(__SSE2__)
    EXPECT_GE(quick, 5u); // the quick way was taken
    // Fields of a line, bytes of the next one after them: in place, or in room where runs of
    // spaces are made one.
    std::string bytes =
        "<b>two words</b>\t<div>x y</div>\n<b> next  line</b>\t<i>x</i>\n" + std::string(32, '\n');
    std::string_view line = bytes;
    EXPECT_EQ(SimpleHtmlText(line.substr(0, 16), true, room).data(), bytes.data() + 3);
    EXPECT_EQ(SimpleHtmlText(line.substr(0, 16), true, room), "two words");
    EXPECT_EQ(SimpleHtmlText(line.substr(17, 14), true, room), "x y");
    EXPECT_EQ(SimpleHtmlText(line.substr(32, 18), true, room), "next line");
    EXPECT_EQ(room.data(), SimpleHtmlText(line.substr(32, 18), true, room).data());
    // What only the general way reads.
    for (const char* field : {"<div>a\tb</div>", "<b>a &amp; b</b>", "<b>[sound:x]</b>",
                              "<b>x</b><br>", "<b>   </b>", "<b>a<3</b>", "<b class=x>a</b>"}) {
        std::string padded = std::string(field) + std::string(32, ' ');
        EXPECT_EQ(
            SimpleHtmlText(std::string_view(padded).substr(0, std::strlen(field)), true, room), "")
            << field;
    }
#endif
    // Runs of spaces made one, none at the ends, by both ways: across blocks of sixteen bytes,
    // at their edges, letters beyond ASCII beside them.
    const Case spaced[] = {
        {"a  b", "a b"},
        {"   lead", "lead"},
        {"trail   ", "trail"},
        {"                ", ""},
        {"abcdefghijklmno  p", "abcdefghijklmno p"},
        {"abcdefghijklmnop  q", "abcdefghijklmnop q"},
        {"a b  c   d    e     f      g       h        i", "a b c d e f g h i"},
        {"\xD0\xB6\xD0\xB6  \xE6\x97\xA5   x                 y ",
         "\xD0\xB6\xD0\xB6 \xE6\x97\xA5 x y"},
    };
    using Collapse = size_t (*)(std::string_view, char*);
    std::vector<std::pair<const char*, Collapse>> collapses = {
        {"plain", html_paths::CollapseSpacesPlain},
#if defined(__SSE2__)
        {"ssse3", html_paths::CollapseSpacesSsse3},
#endif
    };
    for (const auto& [name, collapse] : collapses) {
        for (const Case& c : spaced) {
            std::string padded = std::string(c.html) + std::string(16, 'x');
            std::string out(padded.size() + 16, '?');
            size_t size =
                collapse(std::string_view(padded).substr(0, std::strlen(c.html)), out.data());
            EXPECT_EQ(out.substr(0, size), c.text) << name << ": " << c.html;
        }
    }
    // Openers without an end, however many, are read once: the text as it was.
    std::string openers;
    for (int i = 0; i < 100000; ++i)
        openers += "<a";
    for (const auto& [name, way] : ways) {
        std::string text;
        way(openers, text);
        EXPECT_EQ(text, openers) << name;
    }
}

} // namespace
