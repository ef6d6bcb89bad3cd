/*
 * Builds short texts from a course and hands them to the platform: a window note and desktop title
 * for its progress, and a brief message for the result of one action. Nothing is remembered
 * between calls, so the progress has to be shown again after each change.
 */
#include "learning/page_status.h"

#include "model/course.h"
#include "model/lesson.h"
#include "platform/core/message_loop.h"
#include "platform/deviceshell/status_line.h"

namespace {

// The digits and the minus sign are plain ASCII, so widening them char by char gives valid UTF-16.
std::u16string Number(int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The file name of the course's path, or "untitled".
std::u16string FileName(const Course& course) {
    const std::u16string path = course.path;
    if (path.empty())
        return u"untitled";
    // In "courses/tiere.vkc" the last slash is at 7, so the name starts at 8; a path without a
    // slash is already a name.
    const size_t slash = path.find_last_of(u'/');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string Entries(int32_t count) {
    return Number(count) + (count == 1 ? u" entry" : u" entries");
}

} // namespace

std::u16string CourseProgressText(const Course& course) {
    std::u16string text =
        FileName(course) + (course.direction != 0 ? u"  A -> B  " : u"  B -> A  ");
    const Lesson* lesson = course.CurrentLesson();
    if (lesson == nullptr)
        return text + u"no lesson";
    const int32_t known = lesson->KnownCount();
    return text + Entries(lesson->EntryCount()) + u": " + Number(known) + u" known, " +
           Number(lesson->EntryCount() - known) + u" to learn";
}

void ShowCourseProgress(platform::WindowHandle page, const Course& course) {
    platform::SetWindowNote(page, CourseProgressText(course));
    platform::SetDesktopTitle(FileName(course) + u" - Varnok");
}

void ReportSave(const Course& course, bool saved) {
    // Tested before the path, so that a failed save of an untitled course reads "Not saved" and
    // not "Nothing to save yet".
    if (!saved)
        platform::ShowBriefMessage(u"Not saved");
    else if (course.path[0] == 0)
        platform::ShowBriefMessage(u"Nothing to save yet");
    else
        platform::ShowBriefMessage(u"Saved " + FileName(course));
}

void ReportAdded(int32_t count, int32_t skipped) {
    std::u16string text =
        count == 0 ? std::u16string(u"No entries added") : u"Added " + Entries(count);
    if (skipped > 0)
        text += u", skipped " + Number(skipped) + (skipped == 1 ? u" line" : u" lines") +
                u" without A|B or A<Tab>B";
    platform::ShowBriefMessage(text);
}

// Gives the whole entry count as still to learn without asking KnownCount, so it is only true once
// the scores have been reset.
void ReportReset(const Course& course) {
    const Lesson* lesson = course.CurrentLesson();
    platform::ShowBriefMessage(
        lesson == nullptr ? std::u16string(u"No lesson to reset")
                          : u"Lesson reset: " + Entries(lesson->EntryCount()) + u" to learn");
}

int32_t CourseEntryCount(const Course& course) {
    int32_t count = 0;
    for (int32_t i = 0; i < course.LessonCount(); ++i)
        count += course.LessonAt(i)->EntryCount();
    return count;
}
