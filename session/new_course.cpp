/*
 * Replaces the open course by an empty one; NewCourse saves the old one first, while
 * StartCourseNamed drops it without saving.
 */
#include "session/new_course.h"

#include "model/course.h"
#include "model/text.h"

bool NewCourse(Course& course) {
    if (!course.Save(false))
        return false;
    course.Reset(true);
    return true;
}

void StartCourseNamed(Course& course, const char16_t* path) {
    course.Reset(true);
    if (TextLength(path) >= CoursePathCapacity)
        return;
    CopyText(course.path, CoursePathCapacity, path);
    course.hold.TakeAbsent();
}
