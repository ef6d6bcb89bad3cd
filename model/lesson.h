#pragma once
// A named list of entries. The lesson owns its entries and its name, and keeps count of how
// many of them are known, so that the learner's progress is at hand after every mark.

#include "model/ptr_array.h"

#include <cstdint>

struct Entry;

// An entry counts as known from this score on (the mark Excellent).
constexpr int32_t KnownScore = 100;

struct Lesson {
    Lesson();
    explicit Lesson(const char16_t* name);
    ~Lesson();
    Lesson(const Lesson&) = delete;
    Lesson& operator=(const Lesson&) = delete;

    // Takes the entry over and appends it; returns its index.
    int32_t AddEntry(Entry* entry);
    // Removes the entry at index and destroys it.
    void RemoveEntry(int32_t index);
    // Removes the entry at index and hands it to the caller (to be put back by InsertEntry).
    Entry* TakeEntry(int32_t index);
    // Takes the entry over at index (clamped to the list), the later ones moving down.
    void InsertEntry(int32_t index, Entry* entry);
    int32_t EntryCount() const { return entries.size; }
    Entry* EntryAt(int32_t index) const { return static_cast<Entry*>(entries.data[index]); }

    // Scores of entries already in the lesson change only through these, which keep the count
    // of known entries; an entry's score may be set freely before it is added.
    void SetEntryScore(int32_t index, int32_t score);
    // Every entry back to score 0.
    void ResetScores();
    // Entries with a score of KnownScore or more.
    int32_t KnownCount() const { return knownCount_; }

    PtrArray entries;
    char16_t* name = nullptr;

private:
    int32_t knownCount_ = 0;
};
