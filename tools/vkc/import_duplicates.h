#pragma once
// What a lesson held before an import, to find the entries of the import that it holds already.

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/system/heap.h"

struct Lesson;

class LessonEntryIndex {
public:
    // Indexes the first count entries of lesson, which must stay in it while the index is used;
    // withTextA also indexes them by A alone.
    LessonEntryIndex(const Lesson& lesson, int32_t count, bool withTextA);

    // Whether an indexed entry has (now) the texts A and B.
    bool Holds(std::u16string_view a, std::u16string_view b) const;
    // The first indexed entry whose A is a (withTextA only); -1 when there is none.
    int32_t FindTextA(std::u16string_view a) const;

private:
    struct Slot {
        uint64_t hash = 0;
        int32_t entry = -1; // -1: empty
    };
    static uint64_t HashOf(std::u16string_view a, std::u16string_view b);

    const Lesson& lesson_;
    std::vector<Slot> slots_; // open addressing, at most half full
    std::unordered_map<std::u16string_view, int32_t> byTextA_;
};

// The entries an import added, to find a line that repeats an earlier one of the same import.
// Texts are not kept (an import of millions streams them to the file): each entry is kept as a
// 128-bit fingerprint of its lesson and texts, so that two different entries pass for one
// only once in 2^64 and more imports.
class ImportedEntries {
public:
    struct Key {
        uint64_t low = 0;
        uint64_t high = 0;
        bool operator==(const Key&) const = default;
    };
    // The fingerprint; Prefetch it before the lookup, where other work can hide the wait.
    static Key KeyOf(int32_t lesson, std::string_view a, std::string_view b);
    void Prefetch(const Key& key) const;
    // Adds key; false when it was there already.
    bool Insert(const Key& key);

private:
    // The low bit of a key is always set: the slot comes from the bits above it.
    static size_t SlotOf(const Key& key) { return size_t(key.low >> 1); }
    void Grow();

    Key* Slots() const { return reinterpret_cast<Key*>(room_.Data()); }

    // Open addressing, at most half full; a zero key is empty. Pages from the system (huge
    // ones when large): fresh ones are zero already, and a lookup costs one miss, not two.
    platform::MappedBlock room_;
    size_t slotCount_ = 0;
    size_t count_ = 0;
};
