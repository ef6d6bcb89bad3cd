// `vkc dump` prints while it reads: its lines must be those of the course the program would
// hold after reading the same bytes, for whole files and for damaged ones.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "files/course_writer.h"
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "model/string_heap.h"
#include "tests/vkc/run_tool.h"
#include "tools/vkc/course_file.h"
#include "tools/vkc/dump.h"

namespace {

struct Dump {
    int status = 0;
    std::string out;
    std::string err;
};

Dump StreamedDump(const std::string& file) {
    OutBuffer out(nullptr), err(nullptr);
    Dump dump;
    dump.status = RunDump(file, out, err);
    dump.out = out.Pending();
    dump.err = err.Pending();
    return dump;
}

// The course the program holds after reading the file, printed.
std::string ModelDump(const std::string& file) {
    auto course = std::make_unique<Course>();
    std::string reason;
    LoadCourse(*course, file, reason);
    OutBuffer out(nullptr);
    WriteDump(*course, out);
    return std::string(out.Pending());
}

// Texts long and short, escapes, letters beyond ASCII, a pair and a lone surrogate, an entry
// before any lesson and a record of a kind the reader passes over (of odd size, so that the
// texts after it lie at odd addresses).
std::vector<uint8_t> Seed() {
    auto course = std::make_unique<Course>();
    course->Reset(false);
    course->AddLesson(u"Wörter \U0001F600");
    course->AddLesson(u"");
    const char16_t* texts[] = {u"a", u"plain text of some length", u"say \"hi\"\tand\\go\n",
                               u"\u0436\u044F\u03B1 \u65E5\u672C \xD800 x",
                               u"\x01\x7F\x85 control"};
    for (int i = 0; i < 10; ++i) {
        auto* entry = new Entry(texts[i % 5], texts[(i + 2) % 5]);
        entry->SetScore(i == 3 ? -123456 : i * 50);
        course->LessonAt(i % 2)->AddEntry(entry);
    }
    course->currentLesson = 1;
    course->direction = 0;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(WriteCourseBytes(*course, bytes), WriteResult::Written);
    // An entry record before the first lesson, then one of an unknown kind.
    const uint8_t early[] = {4, 0, 12, 0, 1, 0, 'x', 0, 0, 0, 1, 0, 'y', 0, 0, 0, 7, 0, 0, 0};
    const uint8_t unknown[] = {9, 0, 3, 0, 1, 2, 3};
    bytes.insert(bytes.begin() + 6, std::begin(unknown), std::end(unknown));
    bytes.insert(bytes.begin() + 6, std::begin(early), std::end(early));
    return bytes;
}

class DumpWhileReading : public ::testing::Test {
protected:
    void SetUp() override { StringHeap::Create(); }
    void TearDown() override { StringHeap::Destroy(); }
    TempFolder folder;
};

TEST_F(DumpWhileReading, PrintsWhatTheCourseInMemoryHolds) {
    std::vector<uint8_t> seed = Seed();
    std::string file = folder.File("course.vkc");
    // Every length the file can be cut to, the whole file with a NUL put in each unit, and
    // random damage to a few bytes (lengths, tags and sizes among them).
    std::vector<std::string> variants;
    for (size_t size = 0; size <= seed.size(); ++size)
        variants.emplace_back(seed.begin(), seed.begin() + long(size));
    for (size_t at = 6; at + 1 < seed.size(); at += 2) {
        std::string damaged(seed.begin(), seed.end());
        damaged[at] = 0;
        damaged[at + 1] = 0;
        variants.push_back(damaged);
    }
    std::mt19937 random(20261216);
    for (int i = 0; i < 300; ++i) {
        std::string damaged(seed.begin(), seed.end());
        for (int hits = 1 + int(random() % 3); hits > 0; --hits)
            damaged[random() % damaged.size()] = char(random());
        variants.push_back(damaged);
    }
    for (const std::string& bytes : variants) {
        WriteBytes(file, bytes);
        Dump dump = StreamedDump(file);
        EXPECT_EQ(dump.out, ModelDump(file)) << "size " << bytes.size();
        if (bytes == std::string(seed.begin(), seed.end())) {
            EXPECT_EQ(dump.status, 0);
            EXPECT_EQ(dump.err, "");
        }
    }
}

} // namespace
