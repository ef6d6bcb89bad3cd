#pragma once
// The learner's bearings, told in the terminal's own rows and kept apart from the page and
// its dialogs: the course file and the lesson's progress on the top bar, and a brief word on
// the bottom row after a save, an addition or a reset.

#include "platform/base/handle.h"

#include <cstdint>
#include <string>

class Course;

// "tiere.vkc  12 entries: 5 known, 7 to learn" for the current lesson.
std::u16string CourseProgressText(const Course& course);
void ShowCourseProgress(platform::WindowHandle page, const Course& course);

// After Save or Save As: "Saved tiere.vkc", or "Not saved" when it failed or was cancelled.
void ReportSave(const Course& course, bool saved);
void ReportAdded(int32_t count, int32_t skipped);
void ReportReset(const Course& course);

// Entries over all lessons.
int32_t CourseEntryCount(const Course& course);
