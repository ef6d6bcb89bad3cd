#pragma once
// What a lesson held before an import, to find the entries of the import that it holds already.

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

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

// The entries an import added, to find the lines that repeat an earlier line of the same
// import. Nothing is looked up while the lines come (a lookup in a table of millions misses the
// cache every time): each added entry leaves a 64-bit fingerprint of its lesson and texts, and
// at the end the fingerprints are grouped in parts small enough for the cache. The entries
// whose fingerprints meet are candidates, to be compared by their texts.
class ImportedEntries {
public:
    static uint64_t KeyOf(int32_t lesson, std::string_view a, std::string_view b);
    // An entry added at index position of the lesson at index lesson.
    void Note(uint64_t key, int32_t lesson, int32_t position) {
        noted_.push_back({key, lesson, position});
    }

    struct Candidate {
        int32_t lesson;
        int32_t first; // the position of the first entry with the fingerprint
        int32_t later; // the position of a later one
    };
    // Every later entry whose fingerprint an earlier one has, with the first of them.
    std::vector<Candidate> Candidates() const;

private:
    struct Noted {
        uint64_t key;
        int32_t lesson;
        int32_t position;
    };
    std::vector<Noted> noted_;
};
