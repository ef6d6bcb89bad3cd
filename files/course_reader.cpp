/*
 * Turns the records of a course file into the lessons and entries of a Course. Both entry points
 * put a ModelSink between the record parser and the course; the parser calls it in file order, and
 * an entry goes to the lesson that came last. What was added before a failed read stays in the
 * course.
 */
#include "files/course_reader.h"

#include "files/course_records.h"
#include "model/entry.h"
#include "model/lesson.h"

#include <memory>

namespace {

// Keeps every record in the course, its texts in the string heap.
class ModelSink final : public CourseRecordSink {
public:
    explicit ModelSink(Course& course) : course_(course) {}

    bool OnLesson(const StoredText& name) override {
        // Copied before the lesson is made, so a full heap leaves no nameless lesson in the
        // course.
        char16_t* text = name.CopyToStringHeap();
        if (text == nullptr)
            return false;
        lesson_ = new Lesson();
        lesson_->name = text;
        course_.lessons.SetAtGrow(course_.lessons.size, lesson_);
        return true;
    }

    bool OnEntry(const StoredText& a, const StoredText& b, int32_t score) override {
        std::unique_ptr<Entry> entry = NewStoredEntry(a, b, score);
        if (entry == nullptr)
            return false;
        lesson_->AddEntry(entry.release());
        return true;
    }

    void OnCurrentLesson(int32_t value) override { course_.currentLesson = value; }
    void OnDirection(int32_t value) override { course_.direction = value; }

private:
    Course& course_;
    Lesson* lesson_ = nullptr; // the most recent lesson
};

} // namespace

ReadResult ReadCourseFile(Course& course, platform::FileHandle file) {
    ModelSink sink(course);
    return ReadCourseRecords(sink, file);
}

ReadResult ReadCourseBytes(Course& course, const uint8_t* bytes, size_t size) {
    ModelSink sink(course);
    return ReadCourseRecords(sink, bytes, size);
}
