#pragma once
// New: the old course is saved if it must be, then replaced by an empty one.

class Course;

// Save(false), and only when that succeeds Reset(true): one empty lesson "Lesson1",
// untitled, unmodified. False when the save was cancelled or failed; the old course stays.
bool NewCourse(Course& course);
