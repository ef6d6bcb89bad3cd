/*
 * Every change of entries or scores made here also updates knownCount_, so KnownCount needs no
 * pass over the list. A score changed directly on a contained entry would put the count out of
 * step.
 */
#include "model/lesson.h"

#include "model/entry.h"
#include "model/string_heap.h"

Lesson::Lesson() = default;

Lesson::Lesson(const char16_t* name) : name(DupString(name)) {}

Lesson::~Lesson() {
    FreeString(name);
    for (int32_t i = 0; i < entries.size; ++i)
        delete static_cast<Entry*>(entries.data[i]);
    entries.SetSize(0);
}

int32_t Lesson::AddEntry(Entry* entry) {
    if (entry->score >= KnownScore)
        ++knownCount_;
    return entries.Add(entry);
}

Entry* Lesson::TakeEntry(int32_t index) {
    auto* taken = static_cast<Entry*>(entries.data[index]);
    if (taken->score >= KnownScore)
        --knownCount_;
    entries.RemoveAt(index, 1);
    return taken;
}

void Lesson::InsertEntry(int32_t index, Entry* entry) {
    if (entry->score >= KnownScore)
        ++knownCount_;
    InsertSlot(entries, index, entry);
}

void Lesson::RemoveEntry(int32_t index) {
    delete TakeEntry(index);
}

void Lesson::SetEntryScore(int32_t index, int32_t score) {
    Entry* entry = EntryAt(index);
    // Must run while the old score is still there: 50 to 100 adds 1 - 0, 100 to 50 adds 0 - 1, and
    // 100 to 100 adds nothing.
    knownCount_ += int32_t(score >= KnownScore) - int32_t(entry->score >= KnownScore);
    entry->SetScore(score);
}

void Lesson::ResetScores() {
    for (int32_t i = 0; i < entries.size; ++i)
        EntryAt(i)->SetScore(0);
    knownCount_ = 0;
}
