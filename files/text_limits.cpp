/*
 * Shortens texts in place by moving their NUL forward, and only when the format's check refuses
 * their lengths.
 */
#include "files/text_limits.h"

#include "files/course_format.h"
#include "model/entry.h"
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
    // The unit after a lead surrogate is about to be cut off, so the lead goes too.
    if (keep > 0 && IsLeadSurrogate(text[keep - 1]))
        --keep;
    text[keep] = 0;
}

} // namespace

bool CutLessonNameToFileLimit(char16_t* name) {
    if (name == nullptr)
        return false;
    const size_t length = TextLength(name);
    if (LessonNameFits(length))
        return false;
    CutText(name, length, MaxLessonNameLength);
    return true;
}

bool CutEntryTextsToFileLimits(Entry& entry) {
    const size_t lengthA = entry.textA != nullptr ? TextLength(entry.textA) : 0;
    const size_t lengthB = entry.textB != nullptr ? TextLength(entry.textB) : 0;
    if (EntryTextsFit(lengthA, lengthB))
        return false;
    const size_t half = MaxEntryTextsLength / 2;
    // A keeps at least half the room, and more when B is short. If the room were 100, lengths 90
    // and 20 would keep 80 and 20, and 70 and 70 would keep 50 each.
    const size_t keepA =
        std::min(lengthA, std::max(half, MaxEntryTextsLength - std::min(lengthB, half)));
    if (entry.textA != nullptr)
        CutText(entry.textA, lengthA, keepA);
    // Measured again because the cut may have dropped one more unit, which B can then use.
    const size_t keptA = entry.textA != nullptr ? TextLength(entry.textA) : 0;
    if (entry.textB != nullptr)
        CutText(entry.textB, lengthB, MaxEntryTextsLength - keptA);
    return true;
}
