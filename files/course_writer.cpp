/*
 * Walks the course in model order and emits the header, a section for each lesson and the closing
 * records. The first failure ends the walk and is returned.
 */
#include "files/course_writer.h"

#include "model/lesson.h"

namespace {

WriteResult WriteRecords(const Course& course, RecordOutput& out) {
    if (!PutHeaderRecord(out))
        return WriteResult::WriteFailed;
    for (int32_t l = 0; l < course.LessonCount(); ++l) {
        const Lesson* lesson = course.LessonAt(l);
        if (lesson == nullptr)
            continue;
        WriteResult result = PutLessonSection(out, *lesson);
        if (result != WriteResult::Written)
            return result;
    }
    if (!PutClosingRecords(out, course.currentLesson, course.direction))
        return WriteResult::WriteFailed;
    // A failed file write does not show in the Put functions; RecordOutput remembers it, and it
    // comes out here.
    return out.Flush() ? WriteResult::Written : WriteResult::WriteFailed;
}

} // namespace

WriteResult WriteCourseFile(const Course& course, platform::FileHandle file) {
    RecordOutput out(file);
    return WriteRecords(course, out);
}

WriteResult WriteCourseBytes(const Course& course, std::vector<uint8_t>& bytes) {
    RecordOutput out(bytes);
    return WriteRecords(course, out);
}
