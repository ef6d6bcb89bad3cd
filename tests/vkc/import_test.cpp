// Import in-process: the input is read in pieces, and where the pieces end must not change
// what is imported or which lines are reported.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "model/course.h"
#include "model/string_heap.h"
#include "tests/vkc/run_tool.h"
#include "tools/vkc/dump.h"
#include "tools/vkc/import.h"

namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
    std::string dump;
};

Result Import(const std::string& file, const std::string& input, size_t pieceSize) {
    StringHeap::Create();
    Result result;
    {
        auto course = std::make_unique<Course>();
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::tmpfile(), &std::fclose);
        std::fwrite(input.data(), 1, input.size(), stream.get());
        std::rewind(stream.get());
        OutBuffer out(nullptr), err(nullptr);
        result.status = RunImport(*course, {file, "", stream.get(), pieceSize}, out, err);
        result.out = out.Pending();
        result.err = err.Pending();
        OutBuffer dump(nullptr), dumpErr(nullptr);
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
    for (size_t piece : {1, 1024}) {
        Result marked = Import(folder.File("marked" + std::to_string(piece) + ".vkc"),
                               "\xEF\xBB\xBF" + inputs[0], piece);
        EXPECT_EQ(marked.out, first.out);
        EXPECT_EQ(marked.err, first.err);
        EXPECT_EQ(marked.dump, first.dump);
    }
    EXPECT_EQ(first.out, "added 3, skipped 2\n");
    EXPECT_EQ(first.err, "vkc: line 7: skipped: B is empty\n"
                         "vkc: line 9: skipped: a quoted field is not closed before the end\n");
    EXPECT_EQ(first.dump, "lesson \"L\"\n"
                          "entry \"one\" \"two\\nlines\" 50\n"
                          "entry \"say \\\"hi\\\"\" \"b\" 0\n"
                          "lesson \"M\"\n"
                          "entry \"x\" \"y\" 100\n"
                          "current 0\ndirection 1\n");
}

// The new file is written while the lines come in lesson order; a line for a lesson already
// written makes the import read back what it wrote and go on in memory. Both ways, and the
// switch after megabytes were written, must give the same course.
TEST(ImportOrder, LessonsOutOfOrderGiveTheSameCourse) {
    std::string header = "#separator:tab\n#columns:A\tB\tLesson\tScore\n";
    std::string grouped = header, interleaved = header;
    std::string expected;
    const int kLines = 40000; // a few megabytes of records before the order breaks
    for (const char* lesson : {"First", "Second"}) {
        expected += "lesson \"" + std::string(lesson) + "\"\n";
        for (int i = 0; i < kLines; ++i) {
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
    secondStart = grouped.rfind('\n', secondStart) + 1;
    size_t lastFirst = grouped.rfind('\n', secondStart - 2) + 1;
    interleaved = grouped.substr(0, lastFirst) + grouped.substr(secondStart) +
                  grouped.substr(lastFirst, secondStart - lastFirst);
    TempFolder folder;
    for (const std::string* input : {&grouped, &interleaved}) {
        std::string file = folder.File(input == &grouped ? "grouped.vkc" : "interleaved.vkc");
        Result result = Import(file, *input, size_t(1) << 20);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "added " + std::to_string(2 * kLines) + ", skipped 0\n");
        EXPECT_TRUE(result.dump == expected) << file;
    }
    // Into an existing course: a later lesson, then an earlier one.
    std::string file = folder.File("grouped.vkc");
    Result again = Import(file, header + "p\tq\tSecond\t\nr\ts\tFirst\t\n", 16);
    EXPECT_EQ(again.status, 0) << again.err;
    std::string expectedAgain = expected;
    expectedAgain.insert(expectedAgain.find("lesson \"Second\""), "entry \"r\" \"s\" 0\n");
    expectedAgain.insert(expectedAgain.find("current"), "entry \"p\" \"q\" 0\n");
    EXPECT_TRUE(again.dump == expectedAgain);
}

} // namespace
