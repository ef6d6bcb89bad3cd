#include "files/course_reader.h"

#include "files/course_format.h"
#include "files/course_records.h"
#include "files/text_limits.h"
#include "model/entry.h"
#include "model/lesson.h"

#include <memory>

namespace {

// Keeps every record in the course, its texts in the string heap. With textsCut, texts longer
// than a file stores are cut as they are made (the stored lengths are at least the texts'
// lengths, so only a record whose stored lengths do not fit is looked at again).
class ModelSink final : public CourseRecordSink {
public:
    ModelSink(Course& course, bool* textsCut) : course_(course), textsCut_(textsCut) {
        if (textsCut_ != nullptr)
            *textsCut_ = false;
    }

    bool OnLesson(const StoredText& name) override {
        char16_t* text = name.CopyToStringHeap();
        if (text == nullptr)
            return false;
        lesson_ = new Lesson();
        lesson_->name = text;
        if (textsCut_ != nullptr && !LessonNameFits(name.length) && CutLessonNameToFileLimit(text))
            *textsCut_ = true;
        course_.lessons.SetAtGrow(course_.lessons.size, lesson_);
        return true;
    }

    bool OnEntry(const StoredText& a, const StoredText& b, int32_t score) override {
        std::unique_ptr<Entry> entry = NewStoredEntry(a, b, score);
        if (entry == nullptr)
            return false;
        if (textsCut_ != nullptr && !EntryTextsFit(a.length, b.length) &&
            CutEntryTextsToFileLimits(*entry))
            *textsCut_ = true;
        lesson_->AddEntry(entry.release());
        return true;
    }

    void OnCurrentLesson(int32_t value) override { course_.currentLesson = value; }
    void OnDirection(int32_t value) override { course_.direction = value; }

private:
    Course& course_;
    bool* textsCut_;
    Lesson* lesson_ = nullptr; // the most recent lesson
};

} // namespace

ReadResult ReadCourseFile(Course& course, platform::FileHandle file, bool* textsCut) {
    ModelSink sink(course, textsCut);
    return ReadCourseRecords(sink, file);
}

ReadResult ReadCourseBytes(Course& course, const uint8_t* bytes, size_t size) {
    ModelSink sink(course, nullptr);
    return ReadCourseRecords(sink, bytes, size);
}
