#include "tools/vkc/dump.h"

#include <cstring>
#include <memory>
#include <string>

#include "files/course_records.h"
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "model/text.h"
#include "tools/vkc/course_file.h"
#include "tools/vkc/json.h"

namespace {

// Room for one text of a course file with the encoder's read-ahead behind it. The read-ahead
// is cleared with each text, so what the encoder looks at past a text is never undefined, and
// only the pages that texts reach are touched.
struct TextRoom {
    static constexpr size_t kMaxLength = 65535;
    char16_t units[kMaxLength + 1 + kJsonReadAhead];
    size_t length = 0;

    void Assign(const StoredText& text) {
        text.CopyTo(units);
        SetLength(text.length);
    }
    void Assign(const char16_t* text) { SetLength(CopyText(units, kMaxLength + 1, text)); }

private:
    void SetLength(size_t n) {
        length = n;
        std::memset(units + n + 1, 0, (kJsonReadAhead - 1) * sizeof(char16_t));
    }
};

void PutLessonLine(OutBuffer& out, const TextRoom& name) {
    char* o = out.Reserve(7 + JsonRoom(name.length) + 1);
    std::memcpy(o, "lesson ", 7);
    o = PutJsonString(o + 7, name.units, name.length);
    *o++ = '\n';
    out.Commit(o);
}

void PutEntryLine(OutBuffer& out, const TextRoom& a, const TextRoom& b, int32_t score) {
    char* o = out.Reserve(6 + JsonRoom(a.length) + 1 + JsonRoom(b.length) + 1);
    std::memcpy(o, "entry ", 6);
    o = PutJsonString(o + 6, a.units, a.length);
    *o++ = ' ';
    o = PutJsonString(o, b.units, b.length);
    *o++ = ' ';
    out.Commit(o);
    out.WriteInt(score);
    out.Put('\n');
}

void PutDumpEnd(OutBuffer& out, int32_t currentLesson, int32_t direction) {
    out.Write("current ");
    out.WriteInt(currentLesson);
    out.Write("\ndirection ");
    out.WriteInt(direction);
    out.Put('\n');
}

// Prints each record as the reader passes it on.
class DumpSink final : public CourseRecordSink {
public:
    explicit DumpSink(OutBuffer& out) : out_(out) {}

    bool OnLesson(const StoredText& name) override {
        a_.Assign(name);
        PutLessonLine(out_, a_);
        return true;
    }
    bool OnEntry(const StoredText& a, const StoredText& b, int32_t score) override {
        a_.Assign(a);
        b_.Assign(b);
        PutEntryLine(out_, a_, b_, score);
        return true;
    }
    // A course read into an emptied course starts with none current and direction A -> B.
    void OnCurrentLesson(int32_t value) override { currentLesson_ = value; }
    void OnDirection(int32_t value) override { direction_ = value; }

    void Finish() { PutDumpEnd(out_, currentLesson_, direction_); }

private:
    OutBuffer& out_;
    TextRoom a_, b_;
    int32_t currentLesson_ = -1;
    int32_t direction_ = DirectionAToB;
};

} // namespace

void WriteDump(const Course& course, OutBuffer& out) {
    auto a = std::make_unique_for_overwrite<TextRoom>();
    auto b = std::make_unique_for_overwrite<TextRoom>();
    for (int32_t l = 0; l < course.lessons.size; ++l) {
        const auto* lesson = static_cast<const Lesson*>(course.lessons.data[l]);
        if (lesson == nullptr) {
            continue;
        }
        a->Assign(lesson->name);
        PutLessonLine(out, *a);
        for (int32_t e = 0; e < lesson->entries.size; ++e) {
            const Entry* entry = lesson->EntryAt(e);
            if (entry != nullptr) {
                a->Assign(entry->textA);
                b->Assign(entry->textB);
                PutEntryLine(out, *a, *b, entry->score);
            }
        }
    }
    PutDumpEnd(out, course.currentLesson, course.direction);
}

int RunDump(std::string_view file, OutBuffer& out, OutBuffer& err) {
    auto sink = std::make_unique<DumpSink>(out); // 256 KiB of text room: not on the stack
    std::string reason;
    LoadOutcome outcome = LoadCourseRecords(*sink, file, reason);
    if (outcome == LoadOutcome::NotOpened) {
        err.Write("vkc: ");
        err.Write(file);
        err.Write(": " + reason + "\n");
        return 2;
    }
    sink->Finish();
    if (outcome == LoadOutcome::Failed) {
        err.Write("vkc: ");
        err.Write(file);
        err.Write(": " + reason + "; printed what was read\n");
        return 1;
    }
    return 0;
}
