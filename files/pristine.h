#pragma once
// Whether a course holds nothing a learner made: no lesson, or only the one empty "Lesson1"
// that a reset makes. Such an untitled course is never written.

class Course;

bool IsPristine(const Course& course);
