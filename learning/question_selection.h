#pragma once
// The learning cycle without a window: which entry of the current lesson is asked next, the
// question and answer texts, storing a mark, resetting a lesson's marks and switching the
// direction. The learning page owns one and shows its two texts.

#include "model/course.h"
#include "model/lesson.h"

#include <cstdint>
#include <string>

struct Entry;

constexpr int32_t ScoreBad = 0;
constexpr int32_t ScoreAverage = 50;
constexpr int32_t ScoreExcellent = 100;
static_assert(ScoreExcellent == KnownScore);

// At most this many draws per pick.
constexpr int32_t PickTries = 1000;

extern const char16_t EmptyCourseText[];
extern const char16_t EntriesExhaustedText[];

class QuestionSelection {
public:
    explicit QuestionSelection(Course& course);

    // Draws a random askable entry of the current lesson other than the one asked last.
    void PickNextQuestion();
    // Stores the mark on the entry being asked, then picks the next question.
    void MarkCurrent(int32_t score);
    // Shows the answering side of the entry being asked.
    void ShowAnswer();
    // Puts every entry of the current lesson back to score 0, then picks.
    void ResetLesson();
    // Sets the course's direction, then picks.
    void SetDirection(int32_t direction);
    // The mark and answer buttons act: lessons exist, the current lesson has entries and an
    // entry is held.
    bool ButtonsEnabled() const;

    // Called once when the page is initialised: no entry asked or held.
    void Initialise() { currentEntry = previousEntry = -1; }

    int32_t currentEntry = -1;
    int32_t previousEntry = -1;
    std::u16string questionText;
    std::u16string answerText;

private:
    // The entry at currentEntry of the current lesson; null when either is missing.
    Entry* CurrentEntry() const;
    // A random index from 0 to count - 1.
    static int32_t Draw(int32_t count);

    Course& course;
};
