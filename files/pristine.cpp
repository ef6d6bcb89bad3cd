/*
 * Judges by counts and by the lesson's name, compared without regard to case; a single lesson
 * without a name does not pass.
 */
#include "files/pristine.h"

#include "model/course.h"
#include "model/lesson.h"
#include "model/text.h"

bool IsPristine(const Course& course) {
    if (course.LessonCount() == 0)
        return true;
    if (course.LessonCount() != 1)
        return false;
    const Lesson* only = course.LessonAt(0);
    return only != nullptr && only->EntryCount() == 0 && only->name != nullptr &&
           TextEqualNoCase(only->name, u"Lesson1");
}
