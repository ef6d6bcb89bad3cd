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

} // namespace
