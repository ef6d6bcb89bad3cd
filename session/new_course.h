#pragma once
// New: the old course is saved if it must be, then replaced by an empty one.

class Course;

// Save(false), and only when that succeeds Reset(true): one empty lesson "Lesson1",
// untitled, unmodified. False when the save was cancelled or failed; the old course stays.
bool NewCourse(Course& course);

// A new course that is to be saved under path, a file that does not exist yet: one empty
// lesson "Lesson1", unmodified, so that nothing is written before the first save. A file that
// appears at path meanwhile is not replaced without a question. A path longer than the course
// holds leaves it untitled.
void StartCourseNamed(Course& course, const char16_t* path);
