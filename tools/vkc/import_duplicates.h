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
