// The dump and the text export read a course in runs cut from chunks of the file on several
// threads: whatever the chunks' size and the number of threads, and wherever the file is cut
// off or damaged, they must print what the reader of the whole file prints.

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
#include "tools/vkc/dump.h"
#include "tools/vkc/text_export.h"

namespace {

struct Printed {
    int status = 0;
    std::string out;
    std::string err;
    bool operator==(const Printed&) const = default;
};

template <typename Run>
Printed Print(Run run, const std::string& file, const RunSplit& split) {
    OutBuffer out(nullptr), err(nullptr);
    Printed printed;
    printed.status = run(file, out, err, split);
    printed.out = out.Pending();
    printed.err = err.Pending();
    return printed;
}

// Lessons of a few hundred entries, so that chunks of a few kilobytes hold many records: texts
// long and short, escapes, a lone surrogate, a long lesson name that a chunk's edge cuts, an
// entry before any lesson and a record of a kind the reader passes over (of odd size, so that
// the records after it lie at odd addresses), the current lesson and direction at the end.
std::vector<uint8_t> CourseBytes() {
    auto course = std::make_unique<Course>();
    course->Reset(false);
    course->AddLesson(u"Wörter \U0001F600");
    course->AddLesson(std::u16string(700, u'\u65E5').c_str());
    course->AddLesson(u"#drei\t\"x\"");
    const char16_t* texts[] = {u"a",
                               u"plain text of some length",
                               u"say \"hi\"\tand\\go\n",
                               u"\u0436\u044F\u03B1 \u65E5\u672C \xD800 x",
                               u"",
                               u"#tag"};
    for (int i = 0; i < 900; ++i) {
        auto* entry = new Entry(texts[i % 6], texts[(i * 7 + 2) % 6]);
        entry->SetScore(i % 13 == 3 ? -123456 : (i % 3) * 50);
        course->LessonAt(i / 300)->AddEntry(entry);
    }
    course->currentLesson = 1;
    course->direction = 0;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(WriteCourseBytes(*course, bytes), WriteResult::Written);
    const uint8_t early[] = {4, 0, 12, 0, 1, 0, 'x', 0, 0, 0, 1, 0, 'y', 0, 0, 0, 7, 0, 0, 0};
    const uint8_t unknown[] = {9, 0, 3, 0, 1, 2, 3};
    bytes.insert(bytes.begin() + 6, std::begin(unknown), std::end(unknown));
    bytes.insert(bytes.begin() + 6, std::begin(early), std::end(early));
    return bytes;
}

class RunSplits : public ::testing::Test {
protected:
    void SetUp() override { StringHeap::Create(); }
    void TearDown() override { StringHeap::Destroy(); }
    TempFolder folder;
};

TEST_F(RunSplits, PrintWhatTheWholeFileReaderPrints) {
    const std::vector<uint8_t> course = CourseBytes();
    const std::string whole(course.begin(), course.end());
    // Cut off at places early and late (at a record's start, inside its texts, inside its
    // lengths), damaged lengths, tags and sizes in a later chunk, a tiny course and an empty
    // file.
    std::vector<std::string> variants = {whole, whole.substr(0, 3), whole.substr(0, 6), ""};
    std::mt19937 random(20270105);
    for (int i = 0; i < 12; ++i)
        variants.push_back(whole.substr(0, 6 + random() % (whole.size() - 6)));
    for (int i = 0; i < 12; ++i) {
        std::string damaged = whole;
        for (int hits = 1 + int(random() % 3); hits > 0; --hits)
            damaged[damaged.size() / 2 + random() % (damaged.size() / 2)] = char(random());
        variants.push_back(damaged);
    }
    {
        std::string tiny = whole.substr(0, 6);
        tiny += std::string("\x03\0\x06\0\x01\0L\0\0\0\x02\0\0\0", 14);
        variants.push_back(tiny);
    }
    const std::string file = folder.File("course.vkc");
    const struct Split {
        size_t chunkBytes;
        int threads;
    } splits[] = {{1, 2}, {7, 0}, {64, 3}, {301, 1}, {4096, 0}, {4096, 3}, {16384, 2}};
    for (const std::string& bytes : variants) {
        WriteBytes(file, bytes);
        // The default split reads a file this small in one chunk on the calling thread.
        const Printed dump = Print(RunDump, file, {});
        const Printed text = Print(RunTextExport, file, {});
        for (const Split& split : splits) {
            const RunSplit runs{split.chunkBytes, 0, split.threads};
            EXPECT_EQ(Print(RunDump, file, runs), dump)
                << "size " << bytes.size() << ", chunks of " << split.chunkBytes;
            EXPECT_EQ(Print(RunTextExport, file, runs), text)
                << "size " << bytes.size() << ", chunks of " << split.chunkBytes;
        }
    }
}

} // namespace
