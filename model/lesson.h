#pragma once
// A named list of entries. The lesson owns its entries and its name.

#include "model/ptr_array.h"

#include <cstdint>

struct Entry;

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

    PtrArray entries;
    char16_t* name = nullptr;
};
