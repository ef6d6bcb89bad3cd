/*
 * Runs the question cycle on the course's current lesson: a pick draws an entry and fills the
 * question text, a mark or a reset changes scores and picks again. The held entry is only an
 * index, so it is checked against the current lesson before it is marked or its answer shown.
 * Course::modified is not set here; that is left to the caller.
 */
#include "learning/question_selection.h"

#include "model/entry.h"
#include "model/lesson.h"
#include "platform/system/random.h"

const char16_t EmptyCourseText[] =
    u"Add a lesson or entries using 'Course > Edit Lessons...' or 'Lesson > Add Entries...'";
const char16_t EntriesExhaustedText[] =
    u"Entries exhausted! You can begin new learning by 'Lesson > Reset'.";

namespace {

std::u16string TextOf(const char16_t* text) {
    // DupString keeps an empty text as null, and a std::u16string must not be built from a null
    // pointer.
    return text != nullptr ? text : u"";
}

} // namespace

QuestionSelection::QuestionSelection(Course& course) : course(course) {}

int32_t QuestionSelection::Draw(int32_t count) {
    // The generator's value scaled by 1/32767: every value below 32767 gives 0 to count - 1;
    // 32767 itself would give count and is taken as the last index.
    double scaled = static_cast<double>(platform::Random()) * (1.0 / 32767.0);
    auto index = static_cast<int32_t>(scaled * static_cast<double>(count));
    if (index >= count)
        index = count - 1;
    // With count 12, a value of 16384 scales to just over 6 and gives 6. A count of 0 would have
    // become -1 above and ends as 0.
    return index < 0 ? 0 : index;
}

void QuestionSelection::PickNextQuestion() {
    answerText.clear();
    // A current lesson outside the list is no lesson: there is nothing to ask.
    const Lesson* lesson = course.CurrentLesson();
    if (course.LessonCount() == 0 || lesson == nullptr || lesson->EntryCount() == 0) {
        questionText = EmptyCourseText;
        return;
    }
    previousEntry = currentEntry;
    currentEntry = -1;
    // The limit ends the loop when no draw can succeed, as when every entry is at 100. A rejected
    // draw uses up a try too.
    int32_t tries = PickTries;
    while (currentEntry == -1 || currentEntry == previousEntry) {
        if (tries <= 0)
            break;
        --tries;
        int32_t drawn = Draw(lesson->EntryCount());
        if (lesson->EntryAt(drawn)->score >= ScoreExcellent)
            continue;
        currentEntry = drawn;
    }
    if (currentEntry == -1 || currentEntry == previousEntry)
        questionText = EntriesExhaustedText;
    else
        questionText = TextOf(course.QuestionText(currentEntry));
}

Entry* QuestionSelection::CurrentEntry() const {
    const Lesson* lesson = course.CurrentLesson();
    if (lesson == nullptr || currentEntry < 0 || currentEntry >= lesson->EntryCount())
        return nullptr;
    return lesson->EntryAt(currentEntry);
}

void QuestionSelection::MarkCurrent(int32_t score) {
    if (CurrentEntry() == nullptr)
        return; // the buttons are disabled in this state; nothing to mark
    // Goes through the lesson, which keeps its known count in step, and comes before the pick, so
    // an entry just marked 100 can no longer be drawn.
    course.CurrentLesson()->SetEntryScore(currentEntry, score);
    PickNextQuestion();
}

void QuestionSelection::ShowAnswer() {
    if (CurrentEntry() == nullptr)
        return;
    answerText = TextOf(course.AnswerText(currentEntry));
}

void QuestionSelection::ResetLesson() {
    Lesson* lesson = course.CurrentLesson();
    if (lesson == nullptr)
        return;
    lesson->ResetScores();
    PickNextQuestion();
}

void QuestionSelection::SetDirection(int32_t direction) {
    // Set before the pick, because QuestionText chooses the side by it; the pick also clears an
    // answer shown for the old direction.
    course.direction = direction;
    PickNextQuestion();
}

bool QuestionSelection::ButtonsEnabled() const {
    const Lesson* lesson = course.CurrentLesson();
    return course.LessonCount() > 0 && lesson != nullptr && lesson->EntryCount() > 0 &&
           currentEntry != -1;
}
