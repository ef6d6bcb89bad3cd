// Import in-process: the formats it reads, duplicates, its summary and exit status; the input is
// read in pieces, and where the pieces end must not change what is imported or reported.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/course.h"
#include "model/string_heap.h"
#include "tests/vkc/run_tool.h"
#include "tools/vkc/dump.h"
#include "tools/vkc/import.h"

namespace {

// What one run leaves behind: the exit status, the two texts it printed, and a dump made
// afterwards from the file. Two runs that agree in all four imported the same and reported it in
// the same way.
struct Result {
    int status;
    std::string out;
    std::string err;
    std::string dump;
};

// Runs one import from a string, without starting the tool, then dumps the file. A pieceSize
// beyond the input's length reads it whole. An existing file is imported into, so a test that
// wants a new course must pass a path not used before.
Result Import(const std::string& file, const std::string& input, size_t pieceSize,
              const ImportOptions& options = {}, int threads = -1) {
    // The heap is made before the course and destroyed after it: the inner block ends the course
    // first, so nothing the course holds outlives the heap.
    StringHeap::Create();
    Result result;
    {
        auto course = std::make_unique<Course>();
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::tmpfile(), &std::fclose);
        // Written by length, so that NUL bytes in the input reach the import. The position is then
        // at the end, and without the rewind there would be nothing to read.
        std::fwrite(input.data(), 1, input.size(), stream.get());
        std::rewind(stream.get());
        OutBuffer out(nullptr), err(nullptr);
        result.status =
            RunImport(*course, {file, options, stream.get(), pieceSize, threads}, out, err);
        result.out = out.Pending();
        result.err = err.Pending();
        OutBuffer dump(nullptr), dumpErr(nullptr);
        // Reads the file back instead of using the course in memory, so the tests see what was
        // really written. The dump's own status and messages are not kept; a test that expects no
        // file must look for the file itself.
        RunDump(file, dump, dumpErr);
        result.dump = dump.Pending();
    }
    StringHeap::Destroy();
    return result;
}

TEST(ImportPieces, WherePiecesEndChangesNothing) {
    const std::string inputs[] = {
        "#separator:tab\r\n#columns:A\tB\tLesson\tScore\r\n"
        "one\t\"two\nlines\"\tL\t50\r\n"
        "\r\n"
        "\"say \"\"hi\"\"\"\tb\t\"L\"\t\r\n"
        "empty B\t\tL\t0\n"
        "x\ty\tM\t100\n"
        "last\t\"never closed\nat all\n",
        "Dog|Der Hund\r\nno bar\n\nCat|Die Katze|Mieze\n|b\nlast|line",
    };
    for (const std::string& input : inputs) {
        TempFolder folder;
        std::string whole = folder.File("whole.vkc");
        Result expected = Import(whole, input, size_t(1) << 20);
        EXPECT_EQ(expected.status, 0);
        // At one byte a piece every possible cut happens: between CR and LF, between the two
        // quotes that stand for one, inside a header line. The larger sizes keep some of these
        // whole and cut others.
        for (size_t piece : {1, 2, 3, 7, 16}) {
            std::string file = folder.File("piece" + std::to_string(piece) + ".vkc");
            Result got = Import(file, input, piece);
            EXPECT_EQ(got.status, expected.status) << piece;
            EXPECT_EQ(got.out, expected.out) << piece;
            EXPECT_EQ(got.err, expected.err) << piece;
            EXPECT_EQ(got.dump, expected.dump) << piece;
        }
    }
    // The first input's outcome, spelled out once; a byte order mark before it changes nothing.
    TempFolder folder;
    Result first = Import(folder.File("first.vkc"), inputs[0], 5);
    // With pieces of one byte the three bytes of the mark come one at a time; with 1024 the mark
    // and the whole input come together.
    for (size_t piece : {1, 1024}) {
        Result marked = Import(folder.File("marked" + std::to_string(piece) + ".vkc"),
                               "\xEF\xBB\xBF" + inputs[0], piece);
        EXPECT_EQ(marked.out, first.out);
        EXPECT_EQ(marked.err, first.err);
        EXPECT_EQ(marked.dump, first.dump);
    }
    EXPECT_EQ(first.out, "added 3, already there 0, skipped 3\n");
    EXPECT_EQ(first.err,
              "vkc: line 7: skipped: B is empty\n"
              "vkc: line 9: skipped: a quoted field is not closed before the end; the "
              "lines after it are read on their own\n"
              "vkc: line 10: skipped: the line has 1 field; A is column 1, B column 2\n");
    // An empty score gives 0, and the quoted "L" is the same lesson as the bare L, so both entries
    // stand under one heading.
    EXPECT_EQ(first.dump, "lesson \"L\"\n"
                          "entry \"one\" \"two\\nlines\" 50\n"
                          "entry \"say \\\"hi\\\"\" \"b\" 0\n"
                          "lesson \"M\"\n"
                          "entry \"x\" \"y\" 100\n"
                          "current 0\ndirection 1\n");
}

// Beyond its first piece a large input is made ready on threads, a piece at a time, and taken
// in order; the pieces end at any line, inside a record whose quotes are open too. What the
// import writes and says must be what it is without threads, for the same pieces.
TEST(ImportPieces, ThreadsChangeNothing) {
    using namespace std::string_literals;
    // A line, then blank lines, so that the cases come after the first piece (the lines that
    // the separator and the columns are found from).
    const std::string start = "#separator:tab\n#columns:A\tB\tLesson\tScore\nfirst\tline\tL\t0\n" +
                              std::string(size_t(70) << 10, '\n');
    // The order matters: these become inputs 0 to 6, and the checks at the end pick 2, 3 and 6 by
    // number. The third text holds NUL bytes and so has the s suffix; made from a plain literal,
    // the string would end at the first NUL.
    const std::string cases[] = {
        // CR LF ends, quoted fields over lines, "" in them, a quoted lesson
        "one\t\"two\r\nlines\"\tL\t50\r\nx\ty\t\"L\"\t\r\n\"a \"\"b\"\"\"\tc\tL\t1\r\n",
        // letters of two, three and four bytes, where the pieces cut them
        "\xC3\xA4\xC3\xB6\xC3\xBC\t\xD0\xB6\xD0\xB6\xE6\x97\xA5\xE6\x9C\xAC\tL\t5\n"
        "\xF0\x9F\x98\x80x\t\xE8\xAA\x9E\tM\t7\n\xC3\x9F\t\xD1\x8F\tM\t\n",
        // lines skipped and reported with their numbers, more of a kind than are shown
        "a\t\tL\t0\n\tb\tL\t0\na\tb\tL\tx\nalone\na\0b\tc\tL\t0\na\tb\tL\0x\t0\na\t\tL\t0\n"
        "\tb\tL\t0\na\tb\tL\t+3\n"s,
        // category lines, cloze markup, repeats, a lesson met again after another
        "//Book/One\na\tb\n{{c1::x}} {{c2::y}}\tz\n{{c1::only}}\na\tb\nc\td\tL2\t0\ne\tf\t\t0\n"
        "a\tb\tL2\t0\n",
        // a quoted field open over many lines, then closed; one never closed
        "q\t\"open\nover\nlines\"\tL\t0\nr\ts\tL\t0\n\"never\tclosed\tL\t0\nt\tu\tL\t0\n",
        // a lesson name beyond the format's limit, the last line without a line feed
        "a\tb\t" + std::string(300, 'N') + "\t0\nc\td\tL\t0\nlast\tline\tL\t9",
        // text that is not UTF-8, after lines that are
        "a\tb\tL\t0\ncaf\xE9\tx\tL\t0\nc\td\tL\t0\n",
    };
    const std::string html =
        "#separator:tab\n#html:true\n#columns:A\tB\tLesson\tScore\n"
        "<i>first</i>\tline\tL\t0\n" +
        std::string(size_t(70) << 10, '\n') +
        "<b>a</b>\t<div>b &amp; c</div>\tL\t0\n<b></b>\tx\tL\t0\n"
        "{{c1::<i>x</i>}}\t<br>y\tL\t0\n<b>a</b>\t<div>b &amp; c</div>\tL\t0\n";
    std::vector<std::string> inputs;
    for (const std::string& text : cases)
        inputs.push_back(start + text);
    inputs.push_back(html);
    for (size_t i = 0; i < inputs.size(); ++i) {
        for (size_t piece : {17, 61, 1000}) {
            TempFolder alone;
            // The run with 0 threads is made anew for each piece size, since the two runs are
            // comparable only for the same pieces. Each run has its own folder and so begins
            // without a course file.
            Result expected = Import(alone.File("c.vkc"), inputs[i], piece, {}, 0);
            for (int threads : {1, 3}) {
                TempFolder folder;
                Result got = Import(folder.File("c.vkc"), inputs[i], piece, {}, threads);
                std::string at =
                    std::to_string(i) + " " + std::to_string(piece) + " " + std::to_string(threads);
                EXPECT_EQ(got.status, expected.status) << at;
                EXPECT_EQ(got.out, expected.out) << at;
                EXPECT_EQ(got.err, expected.err) << at;
                EXPECT_EQ(got.dump, expected.dump) << at;
            }
        }
    }
    // Pieces whose records are written from where they were made, and a lesson met again
    // after them, which takes what was written back into memory.
    std::string many = "#separator:tab\n#columns:A\tB\tLesson\tScore\n";
    // The A texts all differ, so each of the 6000 lines is an entry, though B starts over after
    // 4000: word4000 goes with Wort 0. The input comes to some 140 KB, more than two pieces of 64
    // KiB and far less than one of 1 MiB.
    for (int i = 0; i < 6000; ++i)
        many += "word" + std::to_string(i) + "\tWort " + std::to_string(i % 4000) + "\tL1\t5\n";
    for (int i = 0; i < 50; ++i)
        many += "other" + std::to_string(i) + "\tx\tL2\t1\n";
    many += "word7\tWort 7\tL1\t5\nnew\tneu\tL1\t0\n";
    for (size_t piece : {size_t(1) << 16, size_t(1) << 20}) {
        TempFolder alone, folder;
        Result expected = Import(alone.File("c.vkc"), many, piece, {}, 0);
        Result got = Import(folder.File("c.vkc"), many, piece, {}, 3);
        EXPECT_EQ(got.out, expected.out) << piece;
        EXPECT_EQ(got.dump, expected.dump) << piece;
        // 6000 entries of L1, 50 of L2 and new/neu make 6051; the second word7 is the one already
        // there.
        EXPECT_EQ(got.out, "added 6051, already there 1, skipped 0\n");
    }
    // The reports keep the lines' numbers in the whole input, and a course held in memory
    // (a lesson met again) the same entries.
    TempFolder folder;
    // The case follows 3 opening lines and 71680 blank ones, so its first line, with an empty B,
    // is number 71684. 37 is the length of that first report, line feed included.
    Result skipped = Import(folder.File("skipped.vkc"), inputs[2], 64, {}, 3);
    EXPECT_EQ(skipped.err.substr(0, 37), "vkc: line 71684: skipped: B is empty\n");
    // The eight are the opening line, a/b, two cards from x and y, one from only, c/d, e/f, and
    // a/b in L2. The second a/b under Book/One is the repeat; the one in L2 is new because it is
    // in another lesson.
    Result again = Import(folder.File("again.vkc"), inputs[3], 64, {}, 3);
    EXPECT_EQ(again.out, "added 8, already there 1, skipped 0\n");
    // The case's first line is plain ASCII, so the bad byte is on the next, 71685. One such line
    // fails the whole import, while skipped lines leave the status at 0 if something came in.
    Result invalid = Import(folder.File("invalid.vkc"), inputs[6], 64, {}, 3);
    EXPECT_EQ(invalid.status, 1);
    EXPECT_EQ(invalid.err.substr(0, 23), "vkc: line 71685 is not ");
}

// The new file is written while the lines come in lesson order; a line for a lesson already
// written makes the import read back what it wrote and go on in memory. Both ways, and the
// switch after megabytes were written, must give the same course.
TEST(ImportOrder, LessonsOutOfOrderGiveTheSameCourse) {
    std::string header = "#separator:tab\n#columns:A\tB\tLesson\tScore\n";
    std::string grouped = header, interleaved = header;
    std::string expected;
    const int LineCount = 40000; // a few megabytes of records before the order breaks
    for (const char* lesson : {"First", "Second"}) {
        expected += "lesson \"" + std::string(lesson) + "\"\n";
        for (int i = 0; i < LineCount; ++i) {
            // The input and the expected dump grow in step, a line each for every entry. The
            // scores go round 0, 50, 100 by i % 3 * 50.
            std::string line = "a" + std::to_string(i) + "\tb \u00e9" + std::to_string(i) + "\t" +
                               lesson + "\t" + std::to_string(i % 3 * 50) + "\n";
            grouped += line;
            expected += "entry \"a" + std::to_string(i) + "\" \"b \u00e9" + std::to_string(i) +
                        "\" " + std::to_string(i % 3 * 50) + "\n";
        }
    }
    expected += "current 0\ndirection 1\n";
    // The same lines with the last of First moved after all of Second.
    size_t secondStart = grouped.find("\tSecond\t");
    // The search before this stops inside the first line of Second, at the tab before the lesson;
    // going back to the preceding line feed gives the start of that line.
    secondStart = grouped.rfind('\n', secondStart) + 1;
    // The line feed at secondStart - 1 ends the last line of First. The search must start before
    // it, or it would find that same one and lastFirst would equal secondStart.
    size_t lastFirst = grouped.rfind('\n', secondStart - 2) + 1;
    // The moved line is a39999. It is the last entry of First in either order, so one expected
    // dump serves both inputs; a line moved from the middle would change its place among the
    // entries.
    interleaved = grouped.substr(0, lastFirst) + grouped.substr(secondStart) +
                  grouped.substr(lastFirst, secondStart - lastFirst);
    TempFolder folder;
    for (const std::string* input : {&grouped, &interleaved}) {
        std::string file = folder.File(input == &grouped ? "grouped.vkc" : "interleaved.vkc");
        Result result = Import(file, *input, size_t(1) << 20);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out,
                  "added " + std::to_string(2 * LineCount) + ", already there 0, skipped 0\n");
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both dumps on a failure, more
        // than 80000 lines each.
        EXPECT_TRUE(result.dump == expected) << file;
    }
    // Into an existing course: a later lesson, then an earlier one.
    std::string file = folder.File("grouped.vkc");
    // grouped.vkc still holds the course made in the loop. The lessons keep their order though
    // Second is named first here, and the empty scores give 0.
    Result again = Import(file, header + "p\tq\tSecond\t\nr\ts\tFirst\t\n", 16);
    EXPECT_EQ(again.status, 0) << again.err;
    std::string expectedAgain = expected;
    // The end of First is just before the heading of Second, and the end of Second just before the
    // closing lines. The second search runs on the changed text, so the first insertion needs no
    // allowance.
    expectedAgain.insert(expectedAgain.find("lesson \"Second\""), "entry \"r\" \"s\" 0\n");
    expectedAgain.insert(expectedAgain.find("current"), "entry \"p\" \"q\" 0\n");
    EXPECT_TRUE(again.dump == expectedAgain);
}

// Takes columns counted from 1, as the reports count them, and stores them counted from 0:
// Columns(1, 3) gives columnA 0 and columnB 2. Cases that set lessonColumn directly count from 0,
// so their 2 is the third column.
ImportOptions Columns(int32_t a, int32_t b) {
    ImportOptions options;
    options.columnA = a - 1;
    options.columnB = b - 1;
    return options;
}

ImportOptions Separator(std::string separator) {
    ImportOptions options;
    options.separator = separator;
    return options;
}

// Sets hasDuplicateRule along with the rule. Cases without a rule pass only a lesson, among them
// the one whose own "#if matches" line asks for updates.
ImportOptions Duplicates(DuplicateRule rule, std::string_view lesson = {}) {
    ImportOptions options;
    options.hasDuplicateRule = true;
    options.duplicates = rule;
    options.lesson = lesson;
    return options;
}

// Word lists and flashcard exports as learners have them, each into a new course; read whole
// and in small pieces.
TEST(ImportFormats, BringsInTheRightTexts) {
    struct Case {
        const char* what;
        std::string input;
        ImportOptions options;
        std::string dump; // the lessons and entries
        std::string out;
    };
    // In the notes export the guid, notetype, deck and tags are columns 1, 2, 3 and 6, so A and B
    // are the two left over, 4 and 5. In the A|B lines only the first bar divides, and quotes are
    // ordinary characters, so B keeps "Katze" in its quotes and the bar after it. Entries for
    // which neither the file nor the options name a lesson go to Lesson1.
    const Case cases[] = {
        {"tab, commas inside fields",
         "Hund\tdog, hound\nKatze\tcat\n",
         {},
         "lesson \"Lesson1\"\nentry \"Hund\" \"dog, hound\" 0\nentry \"Katze\" \"cat\" 0\n",
         "added 2, already there 0, skipped 0\n"},
        {"comma, | and ; inside fields",
         "a,\"b|c; d\"\ne,f;g\nh,i|j\n",
         {},
         "lesson \"Lesson1\"\nentry \"a\" \"b|c; d\" 0\nentry \"e\" \"f;g\" 0\n"
         "entry \"h\" \"i|j\" 0\n",
         "added 3, already there 0, skipped 0\n"},
        {"quoted fields with line breaks",
         "\"two\nlines\",b\r\nc,\"d \"\"e\"\"\"\r\n",
         {},
         "lesson \"Lesson1\"\nentry \"two\\nlines\" \"b\" 0\nentry \"c\" \"d \\\"e\\\"\" 0\n",
         "added 2, already there 0, skipped 0\n"},
        {"semicolons",
         "word;meaning, more\nx;\"y;z\"\n",
         {},
         "lesson \"Lesson1\"\nentry \"word\" \"meaning, more\" 0\nentry \"x\" \"y;z\" 0\n",
         "added 2, already there 0, skipped 0\n"},
        {"A|B lines as ever, a line repeated within the file",
         "Dog|Der Hund, der\nCat|Die \"Katze\"|Mieze, die\nDog|Der Hund, der\n",
         {},
         "lesson \"Lesson1\"\nentry \"Dog\" \"Der Hund, der\" 0\n"
         "entry \"Cat\" \"Die \\\"Katze\\\"|Mieze, die\" 0\n",
         "added 2, already there 1, skipped 0\n"},
        {"a list whose meaning is the third column",
         "会う,あう,to meet\n合う,あう,\"to fit, to suit\"\n", Columns(1, 3),
         "lesson \"Lesson1\"\nentry \"会う\" \"to meet\" 0\nentry \"合う\" \"to fit, to suit\" 0\n",
         "added 2, already there 0, skipped 0\n"},
        {"a notes export",
         "#separator:tab\n#html:true\n#guid column:1\n#notetype column:2\n#deck column:3\n"
         "#tags column:6\n"
         "f8K!x\tBasic\tSpanish::Verbs\thablar\tto <b>speak</b>\tverb\n"
         "Q2p,y\tBasic\tSpanish::Verbs\t<div>comer</div><div>(com&iacute;)</div>\tto eat&nbsp;\t\n"
         "Zz1\tBasic\tSpanish::Nouns\t<img src=\"perro.jpg\">\t[sound:perro.mp3]\t\n",
         {},
         "lesson \"Spanish::Verbs\"\nentry \"hablar\" \"to speak\" 0\n"
         "entry \"comer\\n(com\xC3\xAD)\" \"to eat\" 0\n"
         "lesson \"Spanish::Nouns\"\nentry \"[image: perro.jpg]\" \"[sound: perro.mp3]\" 0\n",
         "added 3, already there 0, skipped 0\n"},
        {"Front and Back by name",
         "#separator:comma\n#columns:Tags,Back,Front\nt1,dog,Hund\n",
         {},
         "lesson \"Lesson1\"\nentry \"Hund\" \"dog\" 0\n",
         "added 1, already there 0, skipped 0\n"},
        {"the earlier export",
         "#separator:tab\n#html:false\n#columns:A\tB\tLesson\tScore\n"
         "#deck column:3\nx\ty\tL\t50\n",
         {},
         "lesson \"L\"\nentry \"x\" \"y\" 50\n",
         "added 1, already there 0, skipped 0\n"},
        {"scores of one to three digits, with a sign, with leading zeros",
         "#separator:tab\n#columns:A\tB\tLesson\tScore\n#deck column:3\n"
         "x\ty\tL\t7\nx2\ty\tL\t50\nx3\ty\tL\t100\nx4\ty\tL\t007\nx5\ty\tL\t+5\n"
         "x6\ty\tL\t-3\nthe last line, so that the bytes after\tthe scores may be read\tL\t0\n",
         {},
         "lesson \"L\"\nentry \"x\" \"y\" 7\nentry \"x2\" \"y\" 50\nentry \"x3\" \"y\" 100\n"
         "entry \"x4\" \"y\" 7\nentry \"x5\" \"y\" 5\nentry \"x6\" \"y\" -3\n"
         "entry \"the last line, so that the bytes after\" \"the scores may be read\" 0\n",
         "added 7, already there 0, skipped 0\n"},
        {"a deck for all lines, comments anywhere",
         "#name:My words\n# a test file\n#deck:Animals\nHund\tdog\n# more \"later\nKatze\tcat\n",
         {},
         "lesson \"Animals\"\nentry \"Hund\" \"dog\" 0\nentry \"Katze\" \"cat\" 0\n",
         "added 2, already there 0, skipped 0\n"},
        {"space",
         "#separator:Space\nHund dog\n\"der Hund\" \"the dog\"\n",
         {},
         "lesson \"Lesson1\"\nentry \"Hund\" \"dog\" 0\nentry \"der Hund\" \"the dog\" 0\n",
         "added 2, already there 0, skipped 0\n"},
        {"colon",
         "#separator:colon\nHund:dog\n",
         {},
         "lesson \"Lesson1\"\nentry \"Hund\" \"dog\" 0\n",
         "added 1, already there 0, skipped 0\n"},
        {"the option before the header", "#separator:tab\na;b,c\td\n", Separator(";"),
         "lesson \"Lesson1\"\nentry \"a\" \"b,c\\td\" 0\n",
         "added 1, already there 0, skipped 0\n"},
        {"lines that end with CR alone",
         "#separator:tab\r#html:false\rHund\tdog\rKatze\tcat\r",
         {},
         "lesson \"Lesson1\"\nentry \"Hund\" \"dog\" 0\nentry \"Katze\" \"cat\" 0\n",
         "added 2, already there 0, skipped 0\n"},
        {"cloze markup in short texts: across the middle of 32 bytes, near the start; single "
         "braces beside a separator",
         "abcdefghijklmno{{c1::x}}\tb\nx{{c1::y}}\tz\na{\t{b\n"
         "a last line, so that the bytes after\tthe texts above may be read\n",
         {},
         "lesson \"Lesson1\"\nentry \"abcdefghijklmno[...]\" \"abcdefghijklmnox\\nb\" 0\n"
         "entry \"x[...]\" \"xy\\nz\" 0\nentry \"a{\" \"{b\" 0\n"
         "entry \"a last line, so that the bytes after\" \"the texts above may be read\" 0\n",
         "added 4, already there 0, skipped 0\n"},
        {"a byte order mark after a header line",
         "#separator:tab\n\xEF\xBB\xBFHund\tdog\n",
         {},
         "lesson \"Lesson1\"\nentry \"Hund\" \"dog\" 0\n",
         "added 1, already there 0, skipped 0\n"},
    };
    TempFolder folder;
    int n = 0;
    for (const Case& c : cases) {
        Result whole =
            Import(folder.File(std::to_string(n++) + ".vkc"), c.input, size_t(1) << 20, c.options);
        EXPECT_EQ(whole.status, 0) << c.what << "\n" << whole.err;
        EXPECT_EQ(whole.dump, c.dump + "current 0\ndirection 1\n") << c.what;
        EXPECT_EQ(whole.out, c.out) << c.what;
        EXPECT_EQ(whole.err, "") << c.what;
        // Pieces of 3 bytes cut through headers, quotes and letters; both the file made and the
        // summary must be as for the whole.
        Result pieces = Import(folder.File(std::to_string(n++) + ".vkc"), c.input, 3, c.options);
        EXPECT_EQ(pieces.dump, whole.dump) << c.what;
        EXPECT_EQ(pieces.out, whole.out) << c.what;
    }
}

// Writes the byte order mark, then each unit as two bytes in the order the mark announces: U+00DF
// becomes 00 DF with the big end first, DF 00 otherwise. Tests that want no mark cut off the first
// 2 bytes.
std::string Utf16(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        char high = char(unit >> 8), low = char(unit & 0xFF);
        // Braces make a string of these two characters, a 00 byte included; in parentheses the
        // same arguments would mean a count and a character to repeat.
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// The lists and exports of this round: header rows, named columns, lessons from the file,
// separators of several characters, encodings, cloze, repeats. Each into a new course, whole
// and in pieces of 3 bytes (a character of another encoding split across pieces).
TEST(ImportFiles, BringsInTheRightEntriesAndSaysWhatItDecided) {
    struct Case {
        const char* what;
        std::string input;
        ImportOptions options;
        std::string dump; // the lessons and entries
        std::string out;
    };
    // Used twice: by default A is the expression column, while columnNameA "Reading" picks the
    // second column, matched without regard to case.
    const std::string jlpt = "expression,reading,meaning\n会う,あう,to meet\n青い,あおい,blue\n";
    const std::string oneEntry = "lesson \"Lesson1\"\nentry \"Hund\" \"dog\" 0\n";
    const Case cases[] = {
        {"a header row, and the columns its names choose",
         jlpt,
         {},
         "lesson \"Lesson1\"\nentry \"会う\" \"to meet\" 0\nentry \"青い\" \"blue\" 0\n",
         "line 1 taken as column names: expression, reading, meaning; --no-header imports it\n"
         "added 2, already there 0, skipped 0\n"},
        {"--no-header imports it",
         "Front|Back\nHund|dog\n",
         {.headerRow = HeaderRow::No},
         "lesson \"Lesson1\"\nentry \"Front\" \"Back\" 0\nentry \"Hund\" \"dog\" 0\n",
         "added 2, already there 0, skipped 0\n"},
        {"--header takes a row that names nothing known",
         "Deutsch2;Englisch2\nHund;dog\n",
         {.headerRow = HeaderRow::Yes},
         oneEntry,
         "line 1 taken as column names: Deutsch2, Englisch2\nadded 1, already there 0, skipped "
         "0\n"},
        {"names given by --columns",
         jlpt,
         {.columnNameA = "Reading", .columnNameB = "meaning"},
         "lesson \"Lesson1\"\nentry \"あう\" \"to meet\" 0\nentry \"あおい\" \"blue\" 0\n",
         "line 1 taken as column names: expression, reading, meaning\n"
         "added 2, already there 0, skipped 0\n"},
        {"a numbered list with a header: the numbers are neither A nor B",
         "No\tKanji\tKana\tEnglish\n1\t犬\tいぬ\tdog\n2\t猫\tねこ\tcat\n",
         {},
         "lesson \"Lesson1\"\nentry \"犬\" \"dog\" 0\nentry \"猫\" \"cat\" 0\n",
         "line 1 taken as column names: No, Kanji, Kana, English; --no-header imports it\n"
         "added 2, already there 0, skipped 0\n"},
        {"a numbered list without a header",
         "1,Hund,dog\n2,Katze,cat\n",
         {},
         "lesson \"Lesson1\"\nentry \"Hund\" \"dog\" 0\nentry \"Katze\" \"cat\" 0\n",
         "added 2, already there 0, skipped 0\n"},
        {"a first row like the others is data",
         "Hund,dog\nKatze,cat\nMaus,mouse\n",
         {},
         "lesson \"Lesson1\"\nentry \"Hund\" \"dog\" 0\nentry \"Katze\" \"cat\" 0\n"
         "entry \"Maus\" \"mouse\" 0\n",
         "added 3, already there 0, skipped 0\n"},
        {"category lines start lessons; the same entry in two lessons is no repeat",
         "//Book 1/Lesson 1\nHund|dog\n// Lesson 2 \nHund|dog\nHund|dog\n",
         {},
         "lesson \"Book 1/Lesson 1\"\nentry \"Hund\" \"dog\" 0\n"
         "lesson \"Lesson 2\"\nentry \"Hund\" \"dog\" 0\n",
         "added 2, already there 1, skipped 0\n"},
        {"a lesson column by number",
         "Hund\tdog\tN5\nKatze\tcat\tN4\n",
         {.lessonColumn = 2},
         "lesson \"N5\"\nentry \"Hund\" \"dog\" 0\nlesson \"N4\"\nentry \"Katze\" \"cat\" 0\n",
         "added 2, already there 0, skipped 0\n"},
        {"a lesson column by name",
         "Word,Level,Meaning\nHund,A1,dog\n",
         {.lessonColumnName = "level"},
         "lesson \"A1\"\nentry \"Hund\" \"dog\" 0\n",
         "line 1 taken as column names: Word, Level, Meaning\n"
         "added 1, already there 0, skipped 0\n"},
        {"a separator of several characters",
         "Hund/////dog/////x\n",
         {.separator = "/////"},
         oneEntry,
         "added 1, already there 0, skipped 0\n"},
        {"a separator of several characters found from the lines",
         "hello, friend/////hola, amigo\nthank you/////gracias\n",
         {},
         "lesson \"Lesson1\"\nentry \"hello, friend\" \"hola, amigo\" 0\n"
         "entry \"thank you\" \"gracias\" 0\n",
         "added 2, already there 0, skipped 0\n"},
        {"a tab beats :: in a deck column, also where a line is short of a field",
         "Hund\tdog\tDeutsch::Tiere\nKatze\tDeutsch::Tiere\n",
         {},
         "lesson \"Lesson1\"\nentry \"Hund\" \"dog\" 0\n"
         "entry \"Katze\" \"Deutsch::Tiere\" 0\n",
         "added 2, already there 0, skipped 0\n"},
        {"a dash with spaces around it",
         "Hund - dog\nder Wal-Hai - whale shark\n",
         {},
         oneEntry + "entry \"der Wal-Hai\" \"whale shark\" 0\n",
         "added 2, already there 0, skipped 0\n"},
        {"a word list whose first pair looks like names is data",
         "word,Wort\nhouse,Haus\ntree,Baum\n",
         {},
         "lesson \"Lesson1\"\nentry \"word\" \"Wort\" 0\nentry \"house\" \"Haus\" 0\n"
         "entry \"tree\" \"Baum\" 0\n",
         "added 3, already there 0, skipped 0\n"},
        {"a header with a byte order mark of UTF-8; the language's column is B",
         "\xEF\xBB\xBFWort;Artikel;Englisch\r\nHund;der;dog\r\n",
         {},
         oneEntry,
         "line 1 taken as column names: Wort, Artikel, Englisch; --no-header imports it\n"
         "added 1, already there 0, skipped 0\n"},
        {"word::translation lines",
         "Hund::dog\nKatze::cat\n",
         {},
         oneEntry + "entry \"Katze\" \"cat\" 0\n",
         "added 2, already there 0, skipped 0\n"},
        {"a byte order mark of UTF-16, little end first",
         Utf16(u"Hund\tdog\n", false),
         {},
         oneEntry,
         "added 1, already there 0, skipped 0\n"},
        {"a byte order mark of UTF-16, big end first",
         Utf16(u"Stra\u00DFe\tstreet\r\n", true),
         {},
         "lesson \"Lesson1\"\nentry \"Stra\xC3\x9F"
         "e\" \"street\" 0\n",
         "added 1, already there 0, skipped 0\n"},
        {"Windows-1252 named",
         "Stra\xDF"
         "e\t\x93street\x94\n",
         {.encoding = "windows-1252"},
         "lesson \"Lesson1\"\nentry \"Stra\xC3\x9F"
         "e\" \"\xE2\x80\x9Cstreet\xE2\x80\x9D\" 0\n",
         "added 1, already there 0, skipped 0\n"},
        {"GBK named",
         "\xC4\xE3\xBA\xC3,hello\n",
         {.encoding = "GBK"},
         "lesson \"Lesson1\"\nentry \"\xE4\xBD\xA0\xE5\xA5\xBD\" \"hello\" 0\n",
         "added 1, already there 0, skipped 0\n"},
        {"cloze: one entry a number, hints, and what B adds",
         "{{c1::Paris::city}} is the capital of {{c2::France}}\tgeography\n",
         {},
         "lesson \"Lesson1\"\n"
         "entry \"[city] is the capital of France\" \"Paris is the capital of France\\ngeography\" "
         "0\n"
         "entry \"Paris is the capital of [...]\" \"Paris is the capital of France\\ngeography\" "
         "0\n",
         "added 2, already there 0, skipped 0\n"},
        {"cloze in HTML",
         "#separator:tab\n#html:true\n{{c1::<b>der</b>}}&nbsp;Hund\t<i>m.</i>\n",
         {},
         "lesson \"Lesson1\"\nentry \"[...] Hund\" \"der Hund\\nm.\" 0\n",
         "added 1, already there 0, skipped 0\n"},
    };
    TempFolder folder;
    int n = 0;
    for (const Case& c : cases) {
        Result whole =
            Import(folder.File(std::to_string(n++) + ".vkc"), c.input, size_t(1) << 20, c.options);
        EXPECT_EQ(whole.status, 0) << c.what << "\n" << whole.err;
        EXPECT_EQ(whole.dump, c.dump + "current 0\ndirection 1\n") << c.what;
        EXPECT_EQ(whole.out, c.out) << c.what;
        EXPECT_EQ(whole.err, "") << c.what;
        // A UTF-16 unit has two bytes, so the first piece of 3 holds the mark and half of the
        // first unit; the halves must be joined across pieces.
        Result pieces = Import(folder.File(std::to_string(n++) + ".vkc"), c.input, 3, c.options);
        EXPECT_EQ(pieces.dump, whole.dump) << c.what;
        EXPECT_EQ(pieces.out, whole.out) << c.what;
    }
}

// Text that cannot be read as it is refused as a whole: nothing is written, no letter is
// replaced, and the message says what to do.
TEST(ImportFiles, RefusesTextItCannotReadAndWritesNothing) {
    struct Case {
        const char* what;
        std::string input;
        ImportOptions options;
        // 1 where the text does not fit its encoding, 2 where an option asks for an encoding or a
        // column that does not exist.
        int status;
        std::string err;
    };
    std::string latin1 = "Hund|dog\n";
    for (int i = 0; i < 20; ++i)
        latin1 += "Gr\xF6\xDF"
                  "e|size\nStra\xDF"
                  "e|street\nM\xFC"
                  "he|effort\n";
    // Some bad bytes stand in lines that give no entry, so a check of only the texts that become
    // entries would miss them. UTF-16 without its mark needs a check of its own: plain letters
    // with NUL bytes between them are valid UTF-8, so there is no bad line to name.
    const Case cases[] = {
        {"Windows-1252 as if UTF-8",
         latin1,
         {},
         1,
         "vkc: line 2 is not UTF-8 text; it looks like WINDOWS-1252: read it with --encoding "
         "WINDOWS-1252 (or --encoding auto); nothing imported\n"},
        // The first bad line is named also where it gives no entry of its own.
        {"an invalid byte in a category line",
         "//Lektion \xFF\nHund|dog\n",
         {},
         1,
         "vkc: line 1 is not UTF-8 text"},
        {"an invalid byte in the column names",
         "Wort;\xDC"
         "bersetzung\nHund;dog\n",
         {.headerRow = HeaderRow::Yes},
         1,
         "vkc: line 1 is not UTF-8 text"},
        {"an invalid byte in a line short of a field",
         "Hund;dog\n\xDC"
         "bung\nKatze;cat\n",
         {},
         1,
         "vkc: line 2 is not UTF-8 text"},
        {"an invalid byte in a line without a bar",
         "Hund|dog\n\xDC"
         "bung\nKatze|cat\n",
         {},
         1,
         "vkc: line 2 is not UTF-8 text"},
        {"a byte the named encoding does not have",
         "a|b\nc|\x81\n",
         {.encoding = "ASCII"},
         1,
         "vkc: line 2 is not ASCII text; nothing imported\n"},
        {"UTF-16 without its byte order mark",
         Utf16(u"Haus\thouse\nBaum\ttree\n", false).substr(2),
         {},
         1,
         "vkc: the text looks like UTF-16LE without its byte order mark: read it with --encoding "
         "UTF-16LE (or --encoding auto); nothing imported\n"},
        {"an encoding nobody knows",
         "a|b\n",
         {.encoding = "no-such-code"},
         2,
         "vkc: --encoding: the system knows no encoding \"no-such-code\"; nothing imported\n"},
        {"a column name that is not there",
         "word,meaning\nHund,dog\n",
         {.columnNameA = "word", .columnNameB = "sense"},
         2,
         "vkc: no column is named \"sense\" (the columns: word, meaning); nothing imported\n"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        // One path serves for all cases, as each must leave no file there; a file written by one
        // would be imported into by the next.
        std::string file = folder.File("refused.vkc");
        Result result = Import(file, c.input, size_t(1) << 20, c.options);
        EXPECT_EQ(result.status, c.status) << c.what;
        // Compares only as much as the case gives: some end at "is not UTF-8 text" and leave open
        // what follows.
        EXPECT_EQ(result.err.substr(0, c.err.size()), c.err) << c.what;
        EXPECT_EQ(result.out, "") << c.what;
        EXPECT_FALSE(FileExists(file)) << c.what;
    }
    // The guess reads the first megabyte; where that was plain ASCII and a bad byte comes
    // later, the message names the encoding and does not send the user round to auto again.
    std::string late;
    while (late.size() < (size_t(1) << 20))
        late += "house|Haus\n";
    late += "street|Stra\xDF"
            "e\n";
    Result lateResult =
        Import(folder.File("late.vkc"), late, size_t(1) << 20, {.encoding = "auto"});
    EXPECT_EQ(lateResult.status, 1);
    EXPECT_NE(lateResult.err.find("is not UTF-8 text; it looks like"), std::string::npos)
        << lateResult.err;
    EXPECT_EQ(lateResult.err.find("auto"), std::string::npos) << lateResult.err;
    EXPECT_FALSE(FileExists(folder.File("late.vkc")));
    // Without its mark, UTF-16 is what auto takes, in either order.
    for (bool big : {false, true}) {
        // substr(2) takes off the mark that Utf16 wrote, so only the bytes themselves tell the
        // order: the H of Haus is 48 00 or 00 48.
        Result result = Import(folder.File(big ? "be.vkc" : "le.vkc"),
                               Utf16(u"Haus\thouse\nBaum\ttree\n", big).substr(2), size_t(1) << 20,
                               {.encoding = "auto"});
        EXPECT_EQ(result.status, 0) << big << result.err;
        EXPECT_EQ(result.out, std::string("read as UTF-16") + (big ? "BE" : "LE") +
                                  "\nadded 2, already there 0, skipped 0\n");
    }
    // Told its encoding, or to guess it, the same text comes in.
    for (std::string_view encoding : {"windows-1252", "auto"}) {
        Result result = Import(folder.File(std::string(encoding) + ".vkc"), latin1, size_t(1) << 20,
                               {.encoding = encoding});
        EXPECT_EQ(result.status, 0) << encoding << result.err;
        EXPECT_NE(result.dump.find("entry \"Gr\xC3\xB6\xC3\x9F"
                                   "e\" \"size\" 0\n"),
                  std::string::npos)
            << encoding;
    }
}

TEST(ImportFormats, ReportsWhatCannotBeReadAndGoesOn) {
    TempFolder folder;
    // A line short of a field; a quote never closed, after which the lines are read anew.
    Result result = Import(folder.File("a.vkc"), "a\tb\nc\n\"d\te\nf\tg\n", 4);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "added 2, already there 0, skipped 2\n");
    EXPECT_EQ(result.err, "vkc: line 2: skipped: the line has 1 field; A is column 1, B column 2\n"
                          "vkc: line 3: skipped: a quoted field is not closed before the end; "
                          "the lines after it are read on their own\n");
    EXPECT_EQ(result.dump, "lesson \"Lesson1\"\nentry \"a\" \"b\" 0\nentry \"f\" \"g\" 0\n"
                           "current 0\ndirection 1\n"); // A text of more cloze numbers than anyone
                                                        // makes cards of is skipped, not made into
    // hundreds of copies of itself.
    std::string many;
    // 101 is the smallest count refused. Taken in, the text would give 101 entries, each with the
    // whole text in its question and again in its answer.
    for (int i = 1; i <= 101; ++i)
        many += "{{c" + std::to_string(i) + "::x}}";
    Result cloze = Import(folder.File("cloze.vkc"), "a\tb\n" + many + "\tback\n", 1 << 20);
    EXPECT_EQ(cloze.out, "added 1, already there 0, skipped 1\n");
    EXPECT_EQ(cloze.err, "vkc: line 2: skipped: the text has 101 cloze numbers; at most 100 make "
                         "entries\n");
}

// The summary, and a problem of one kind shown for its first lines only.
TEST(ImportSummary, CountsRepeatedProblemsAndFailsWhenNothingComesIn) {
    TempFolder folder;
    std::string input = "a|b\n";
    for (int i = 0; i < 10; ++i)
        input += "no bar here\n";
    input += "|empty A\n";
    Result some = Import(folder.File("some.vkc"), input, size_t(1) << 20);
    EXPECT_EQ(some.status, 0);
    EXPECT_EQ(some.out, "added 1, already there 0, skipped 11\n");
    EXPECT_EQ(some.err, "vkc: line 2: skipped: no | between A and B\n"
                        "vkc: line 3: skipped: no | between A and B\n"
                        "vkc: line 4: skipped: no | between A and B\n"
                        "vkc: line 12: skipped: A is empty\n"
                        "vkc: 7 more lines skipped: no | between A and B\n");

    // Four ways to bring in nothing: no bytes, a header without lines, lines with no separator,
    // and a line whose fields are both empty. They share one path, as none may leave a file there.
    for (const std::string& nothing : {std::string(), std::string("#separator:tab\n"),
                                       std::string("x\ny\n"), std::string("\t\n")}) {
        std::string file = folder.File("nothing.vkc");
        Result result = Import(file, nothing, size_t(1) << 20);
        EXPECT_EQ(result.status, 1) << nothing;
        EXPECT_FALSE(FileExists(file)) << nothing;
        EXPECT_NE(result.err.find("no line gave an entry; " + file + " is not made"),
                  std::string::npos)
            << result.err;
    }
    // some.vkc exists from the import above, so here a failed import must leave its bytes
    // unchanged, not merely make no file.
    std::string before = ReadBytes(folder.File("some.vkc"));
    Result none = Import(folder.File("some.vkc"), "only junk\n", size_t(1) << 20);
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("stays as it was"), std::string::npos);
    EXPECT_EQ(ReadBytes(folder.File("some.vkc")), before);
}

TEST(ImportDuplicates, SkipsAddsOrUpdatesWhatTheLessonHeld) {
    TempFolder folder;
    std::string file = folder.File("c.vkc");
    // ASSERT, since all that follows starts from this file: L holds a/b with score 50 and c/d with
    // 0, M holds x/y.
    ASSERT_EQ(Import(file,
                     "#separator:tab\n#columns:A\tB\tLesson\tScore\n"
                     "a\tb\tL\t50\nc\td\tL\t0\nx\ty\tM\t0\n",
                     size_t(1) << 20)
                  .status,
              0);
    std::string held = ReadBytes(file);
    struct Case {
        ImportOptions options;
        std::string input;
        int status;
        std::string out;
        std::string lessonL; // the entries of lesson L afterwards
    };
    // Repeats are looked for within the lesson: x|y is new in L though M holds it. Without
    // updating, A and B must both match, so a|B2 is added beside a|b. With it the same A is
    // enough, and the entry found takes the new B. A case with no rule acts here as Skip does, and
    // "updated" is in the summary only where updating was asked for.
    const Case cases[] = {
        // The same again: nothing changes, and that is no failure.
        {Duplicates(DuplicateRule::Skip, "L"), "a|b\nc|d\n", 0,
         "added 0, already there 2, skipped 0\n", "entry \"a\" \"b\" 50\nentry \"c\" \"d\" 0\n"},
        {{.lesson = "L"},
         "a|b\na|B2\nx|y\n",
         0,
         "added 2, already there 1, skipped 0\n",
         "entry \"a\" \"b\" 50\nentry \"c\" \"d\" 0\nentry \"a\" \"B2\" 0\nentry \"x\" \"y\" 0\n"},
        {Duplicates(DuplicateRule::Add, "L"), "a|b\n", 0, "added 1, already there 0, skipped 0\n",
         "entry \"a\" \"b\" 50\nentry \"c\" \"d\" 0\nentry \"a\" \"b\" 0\n"},
        {Duplicates(DuplicateRule::Update, "L"), "a|new\nc|d\ne|f\n", 0,
         "added 1, updated 1, already there 1, skipped 0\n",
         "entry \"a\" \"new\" 50\nentry \"c\" \"d\" 0\nentry \"e\" \"f\" 0\n"},
        {{.lesson = "L"},
         "#if matches:update current\na|new\n",
         0,
         "added 0, updated 1, already there 0, skipped 0\n",
         "entry \"a\" \"new\" 50\nentry \"c\" \"d\" 0\n"},
        // A repeated within the file: the later line updates the entry the earlier one added,
        // which keeps its place and score; the same B again is already there.
        {Duplicates(DuplicateRule::Update, "L"), "e|f\na|new\ne|g\ne|g\ne|h\n", 0,
         "added 1, updated 3, already there 1, skipped 0\n",
         "entry \"a\" \"new\" 50\nentry \"c\" \"d\" 0\nentry \"e\" \"h\" 0\n"},
        {Duplicates(DuplicateRule::Update, "L"),
         "#separator:tab\n#columns:A\tB\tScore\ne\tf\t30\ng\th\t0\ne\tF\t70\n", 0,
         "added 2, updated 1, already there 0, skipped 0\n",
         "entry \"a\" \"b\" 50\nentry \"c\" \"d\" 0\nentry \"e\" \"F\" 30\nentry \"g\" \"h\" 0\n"},
        // Without update a new B is a new entry, within the file as well.
        {Duplicates(DuplicateRule::Skip, "L"), "e|f\ne|g\ne|f\n", 0,
         "added 2, already there 1, skipped 0\n",
         "entry \"a\" \"b\" 50\nentry \"c\" \"d\" 0\nentry \"e\" \"f\" 0\nentry \"e\" \"g\" 0\n"},
    };
    for (const Case& c : cases) {
        WriteBytes(file, held);
        Result result = Import(file, c.input, size_t(1) << 20, c.options);
        EXPECT_EQ(result.status, c.status) << c.input << result.err;
        EXPECT_EQ(result.out, c.out) << c.input;
        EXPECT_EQ(result.dump, "lesson \"L\"\n" + c.lessonL +
                                   "lesson \"M\"\nentry \"x\" \"y\" 0\ncurrent 0\ndirection 1\n")
            << c.input;
    }
    // Nothing new: the file is not even written again.
    WriteBytes(file, held);
    // Both lines are already in the lessons their third column names. a/b is held with score 50,
    // which a line without a score must not reset to 0.
    Import(file, "#separator:tab\n#deck column:3\na\tb\tL\nx\ty\tM\n", 2);
    EXPECT_EQ(ReadBytes(file), held);
}

// Lines repeated within one import, far apart and in several lessons, into a course that held
// one of them: each entry once, in the order of its first line, the rest already there.
TEST(ImportDuplicates, RepeatsWithinTheImportAreAlreadyThere) {
    TempFolder folder;
    std::string file = folder.File("c.vkc");
    ASSERT_EQ(Import(file, "w4|m4\n", 1 << 20, {.lesson = "L0"}).status, 0);
    std::string input = "#separator:tab\n";
    for (int i = 0; i < 3000; ++i) {
        // 7 and 1000 have no common factor, so i from 0 to 999 meets each word once, in the order
        // 0, 7, 14 and so on, and the other 2000 lines go through the same order twice more. Each
        // word comes three times, 1000 lines apart, even ones in L0 and odd ones in L1.
        int word = (i * 7) % 1000;
        input += "w" + std::to_string(word) + "\tm" + std::to_string(word) + "\tL" +
                 std::to_string(word % 2) + "\n";
    }
    Result result = Import(file, "#deck column:3\n" + input, 1 << 16);
    EXPECT_EQ(result.status, 0) << result.err;
    // 1000 words less w4, which the course held, make 999. Already there are two repeats of each
    // of those, 1998, and all three lines of w4.
    EXPECT_EQ(result.out, "added 999, already there 2001, skipped 0\n");
    std::string expected = "lesson \"L0\"\nentry \"w4\" \"m4\" 0\n";
    std::string second = "lesson \"L1\"\n";
    // Only the first 1000 lines can add anything, so they give the order of the entries. w4 is
    // left out below because it already stands first in L0.
    for (int i = 0; i < 1000; ++i) {
        int word = (i * 7) % 1000;
        std::string entry =
            "entry \"w" + std::to_string(word) + "\" \"m" + std::to_string(word) + "\" 0\n";
        if (word % 2 == 1)
            second += entry;
        else if (word != 4)
            expected += entry;
    }
    EXPECT_TRUE(result.dump == expected + second + "current 0\ndirection 1\n");
}

// Repeats are found by the texts the entries keep: markup made text, letters beyond ASCII, the
// cards of cloze markup; texts that differ, if only by a letter's form, are no repeat.
TEST(ImportDuplicates, RepeatsAreTheTextsTheEntriesKeep) {
    struct Case {
        const char* input;
        const char* summary;
        const char* dump;
    };
    const Case cases[] = {
        {"#html:true\n<b>Gr\xC3\xBC\xC3\x9F"
         "e</b>\tx\nGr\xC3\xBC\xC3\x9F"
         "e\t<div>x</div>\n"
         "Gr&uuml;&szlig;e\tx\nGru\xCC\x88\xC3\x9F"
         "e\tx\n",
         "added 2, already there 2, skipped 0\n",
         "entry \"Gr\xC3\xBC\xC3\x9F"
         "e\" \"x\" 0\nentry \"Gru\xCC\x88\xC3\x9F"
         "e\" \"x\" 0\n"},
        {"{{c1::a}} {{c2::b}}|\n\xD0\xB6 \xE6\x97\xA5|y\n{{c2::b}} {{c1::a}}|\n"
         "\xD0\xB6 \xE6\x97\xA5|y\n",
         "added 5, already there 1, skipped 0\n",
         "entry \"[...] b\" \"a b\" 0\nentry \"a [...]\" \"a b\" 0\n"
         "entry \"\xD0\xB6 \xE6\x97\xA5\" \"y\" 0\nentry \"b [...]\" \"b a\" 0\n"
         "entry \"[...] a\" \"b a\" 0\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::string file = folder.File("c.vkc");
        Result result = Import(file, c.input, 1 << 20, {.lesson = "L"});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.summary) << c.input;
        EXPECT_EQ(result.dump, std::string("lesson \"L\"\n") + c.dump + "current 0\ndirection 1\n")
            << c.input;
    }
}

TEST(ImportTarget, RefusesALinkToNothing) {
    TempFolder folder;
    std::string link = folder.File("link.vkc");
    // symlink makes a link whether or not its target exists. Here even the target's folder is
    // absent. ASSERT stops the test if the link could not be made, as the rest would then check an
    // ordinary new file.
    ASSERT_EQ(symlink("gone/course.vkc", link.c_str()), 0);
    Result result = Import(link, "a|b\n", size_t(1) << 20);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "vkc: " + link +
                              ": is a symbolic link to \"gone/course.vkc\", which does not exist; "
                              "nothing imported\n");
}

// The README's examples, run as written: each "$ build/vkc ..." line with the lines after it as
// its output. Course files go to a folder of their own; "< FILE" comes from the source tree.
TEST(ImportExamples, TheReadmeExamplesWorkAsWritten) {
    // args holds a command waiting to be run and expected the output collected for it; nothing
    // runs until a later line, or the end, shows that the output is complete. The folder lasts for
    // the whole test, so an example can use a course file that an earlier one made.
    std::istringstream readme(ReadBytes(std::string(VARNOK_SOURCE_DIR) + "/README.md"));
    TempFolder folder;
    std::string line;
    std::vector<std::string> args;
    std::string input, expected;
    int commands = 0;
    // Runs the waiting command, if there is one, and clears args and expected for the next. With
    // none waiting it checks nothing, so it can be called at ordinary lines too. The messages read
    // args[1], so an example needs at least two arguments.
    auto check = [&] {
        if (!args.empty()) {
            ToolRun run = RunTool(args, input);
            EXPECT_EQ(run.status, 0) << args[0] << " " << args[1] << "\n" << run.err;
            EXPECT_EQ(run.out, expected) << args[0] << " " << args[1];
            ++commands;
        }
        args.clear();
        expected.clear();
    };
    while (std::getline(readme, line)) {
        // The mark of a command is ten characters, four spaces and "$ vkc ", which substr(10)
        // drops. check comes first because the output of the command before may end right here.
        if (line.starts_with("    $ vkc ")) {
            check();
            std::istringstream words(line.substr(10));
            std::string word;
            // Words are split at white space and quotes are not interpreted, so an argument in the
            // examples must have no spaces.
            while (words >> word) {
                if (word == "<") {
                    // "$checkout/examples/NAME", the checkout's file from the course folder.
                    const std::string checkout = "\"$checkout/";
                    words >> word;
                    EXPECT_TRUE(word.starts_with(checkout) && word.ends_with("\"")) << word;
                    // Takes off the 11 characters up to the slash after $checkout and the closing
                    // quote, which leaves examples/NAME.
                    word = word.substr(checkout.size(), word.size() - checkout.size() - 1);
                    input = ReadBytes(std::string(VARNOK_SOURCE_DIR) + "/" + word);
                } else {
                    // Course files and .apkg files are placed in the test's folder, so examples
                    // that share a name share the file, and none is looked for in the directory
                    // the test runs in.
                    bool file = word.ends_with(".vkc") || word.ends_with(".apkg");
                    args.push_back(file ? folder.File(word) : word);
                }
            }
        } else if (!args.empty() && line.starts_with("    ")) {
            expected += line.substr(4) + "\n";
        } else {
            // A line without the indent, a blank one too, ends the output, so an empty line within
            // an example's output must keep its four spaces.
            check();
        }
    }
    check();
    // Guards the search itself: if the README's layout changed and no line matched, the test would
    // otherwise pass without having run anything.
    EXPECT_GE(commands, 4);
}

} // namespace
