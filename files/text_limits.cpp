/*
 * Shortens texts in place by writing an earlier NUL wherever the format's own checks reject a
 * length. An entry's two texts share one limit, so A's part is settled first and B gets what A
 * leaves.
 */
#include "files/text_limits.h"

#include "files/course_format.h"
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "model/text.h"

#include <algorithm>

namespace {

bool IsLeadSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// Ends text after at most keep of its length units.
void CutText(char16_t* text, size_t length, size_t keep) {
    if (length <= keep)
        return;
    if (keep > 0 && IsLeadSurrogate(text[keep - 1]))
        --keep;
    text[keep] = 0;
}

} // namespace

bool CutTextsToFileLimits(Course& course) {
    bool cut = false;
    for (int32_t l = 0; l < course.LessonCount(); ++l) {
        Lesson* lesson = course.LessonAt(l);
        if (lesson == nullptr)
            continue;
        if (lesson->name != nullptr) {
            const size_t length = TextLength(lesson->name);
            if (!LessonNameFits(length)) {
                CutText(lesson->name, length, MaxLessonNameLength);
                cut = true;
            }
        }
        for (int32_t e = 0; e < lesson->EntryCount(); ++e) {
            Entry* entry = lesson->EntryAt(e);
            if (entry == nullptr)
                continue;
            const size_t lengthA = entry->textA != nullptr ? TextLength(entry->textA) : 0;
            const size_t lengthB = entry->textB != nullptr ? TextLength(entry->textB) : 0;
            if (EntryTextsFit(lengthA, lengthB))
                continue;
            const size_t half = MaxEntryTextsLength / 2;
            // With room for 100 units, lengths 80 and 30 keep min(80, max(50, 100 - 30)) = 70 of A
            // and all 30 of B; lengths 80 and 90 keep 50 of each.
            const size_t keepA =
                std::min(lengthA, std::max(half, MaxEntryTextsLength - std::min(lengthB, half)));
            if (entry->textA != nullptr)
                CutText(entry->textA, lengthA, keepA);
            // Measured again, because a cut at a surrogate pair leaves A one unit shorter than
            // keepA, and B may then use that unit.
            const size_t keptA = entry->textA != nullptr ? TextLength(entry->textA) : 0;
            if (entry->textB != nullptr)
                CutText(entry->textB, lengthB, MaxEntryTextsLength - keptA);
            cut = true;
        }
    }
    return cut;
}
