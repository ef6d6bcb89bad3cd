/*
 * Prints a course as lines of text along two paths that share the same line printers. WriteDump
 * walks a course in memory. RunDump has WriteCourseRuns read the file, with a DumpRunWriter made
 * for each buffer it hands over, while a single DumpEnd is told the current lesson and direction.
 * Those two values close the dump, so Finish must come after the reading is over.
 */
#include "tools/vkc/dump.h"

#include <cstring>
#include <memory>
#include <string>

#include "files/course_records.h"
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "tools/vkc/course_file.h"
#include "tools/vkc/json.h"
#include "tools/vkc/record_runs.h"
#include "tools/vkc/visible_text.h"

namespace {

// A text as the dump's lines take it: little-endian units with read-ahead behind them.
struct UnitsView {
    const uint8_t* units;
    size_t length;
};

void PutLessonLine(OutBuffer& out, UnitsView name) {
    char* o = out.Reserve(7 + JsonRoom(name.length) + 1);
    std::memcpy(o, "lesson ", 7);
    o = PutJsonString(o + 7, name.units, name.length);
    *o++ = '\n';
    out.Commit(o);
}

void PutEntryLine(OutBuffer& out, JsonPairWriter putTexts, UnitsView a, UnitsView b,
                  int32_t score) {
    // The writes through o check no bounds, so the room must cover the longest line: 6 for "entry
    // ", both texts, the score, and 1 each for the space between the texts, the space before the
    // score and the line feed.
    char* o =
        out.Reserve(6 + JsonRoom(a.length) + 1 + JsonRoom(b.length) + 1 + OutBuffer::IntRoom + 1);
    std::memcpy(o, "entry ", 6);
    o = putTexts(o + 6, a.units, a.length, b.units, b.length);
    *o++ = ' ';
    o = OutBuffer::PutInt(o, score);
    *o++ = '\n';
    out.Commit(o);
}

void PutDumpEnd(OutBuffer& out, int32_t currentLesson, int32_t direction) {
    out.Write("current ");
    out.WriteInt(currentLesson);
    out.Write("\ndirection ");
    out.WriteInt(direction);
    out.Put('\n');
}

// Prints the lessons and entries of runs, each into its run's buffer, their texts straight from
// the read buffer.
class DumpRunWriter final : public RunWriter {
    // The texts are turned into JSON where they lie in the read buffer, so at least as much must
    // be readable behind each as the JSON writer may read past its end.
    static_assert(StoredText::ReadAhead >= JsonReadAhead);

public:
    explicit DumpRunWriter(OutBuffer& out) : out_(out) {}

    // Nothing to take up: an entry line does not name its lesson, so no line depends on what came
    // before it.
    void Resume(const StoredText*) override {}
    bool OnLesson(const StoredText& name) override {
        PutLessonLine(out_, {name.units, name.length});
        return true;
    }
    bool OnEntry(const StoredText& a, const StoredText& b, int32_t score) override {
        PutEntryLine(out_, putTexts_, {a.units, a.length}, {b.units, b.length}, score);
        return true;
    }

private:
    OutBuffer& out_;
    const JsonPairWriter putTexts_ = BestJsonPairWriter();
};

// Keeps the current lesson and direction as they come, for the closing lines.
class DumpEnd final : public CourseRecordSink {
public:
    bool OnLesson(const StoredText&) override { return true; }
    bool OnEntry(const StoredText&, const StoredText&, int32_t) override { return true; }
    // A course read into an emptied course starts with none current and direction A -> B.
    void OnCurrentLesson(int32_t value) override { currentLesson_ = value; }
    void OnDirection(int32_t value) override { direction_ = value; }

    void Finish(OutBuffer& out) const { PutDumpEnd(out, currentLesson_, direction_); }

private:
    int32_t currentLesson_ = -1;
    int32_t direction_ = DirectionAToB;
};

} // namespace

void WriteDump(const Course& course, OutBuffer& out) {
    // Reused for every text: a holds the lesson's name, then each entry's A, so a line must be put
    // out before the next Fill.
    JsonUnits a, b;
    const JsonPairWriter putTexts = BestJsonPairWriter();
    for (int32_t l = 0; l < course.lessons.size; ++l) {
        const auto* lesson = static_cast<const Lesson*>(course.lessons.data[l]);
        if (lesson == nullptr)
            continue;
        a.Fill(lesson->name);
        PutLessonLine(out, {a.Units(), a.Length()});
        for (int32_t e = 0; e < lesson->entries.size; ++e) {
            const Entry* entry = lesson->EntryAt(e);
            if (entry != nullptr) {
                a.Fill(entry->textA);
                b.Fill(entry->textB);
                PutEntryLine(out, putTexts, {a.Units(), a.Length()}, {b.Units(), b.Length()},
                             entry->score);
            }
        }
    }
    PutDumpEnd(out, course.currentLesson, course.direction);
}

int RunDump(std::string_view file, OutBuffer& out, OutBuffer& err, const RunSplit& split) {
    DumpEnd end;
    std::string reason;
    LoadOutcome outcome = WriteCourseRuns(
        file, reason, end, [](OutBuffer& lines) { return std::make_unique<DumpRunWriter>(lines); },
        out, split);
    // Returns before Finish, so a file that was not opened gets no closing lines.
    if (outcome == LoadOutcome::NotOpened) {
        err.Write("vkc: ");
        WriteVisible(file, err);
        err.Write(": " + reason + "\n");
        return 2;
    }
    // Runs after a failed load too: the closing lines then give the last values received, or -1
    // and DirectionAToB where none came.
    end.Finish(out);
    if (outcome == LoadOutcome::Failed) {
        err.Write("vkc: ");
        WriteVisible(file, err);
        err.Write(": " + reason + "; printed what was read\n");
        return 1;
    }
    return 0;
}
