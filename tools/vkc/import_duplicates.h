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

// The entries an import added, to find the lines that repeat an earlier line of the same
// import. Nothing is looked up while the lines come (a lookup in a table of millions misses the
// cache every time): each added entry leaves a 64-bit fingerprint of its lesson and texts in one
// of 256 groups by its top bits, and at the end each group, small enough for the cache,
// is looked through for fingerprints that meet. Only the fingerprints are kept (8 bytes an
// entry, each written once, in chunks cut from large blocks as the import grows): where some
// meet, which is rare, the entries are found again by their fingerprints and compared by their
// texts.
class ImportedEntries {
public:
    ImportedEntries();
    ~ImportedEntries();
    ImportedEntries(const ImportedEntries&) = delete;
    ImportedEntries& operator=(const ImportedEntries&) = delete;

    // The fingerprint of an entry with the UTF-8 texts a and b in the lesson at index lesson.
    static uint64_t KeyOf(int32_t lesson, std::string_view a, std::string_view b) {
        return WithLesson(TextKey(a, b), lesson);
    }
    // The same in two steps: the texts' part (which needs no lesson, so that it can be made
    // apart from the import's order), then the lesson put into it.
    static uint64_t TextKey(std::string_view a, std::string_view b);
    static uint64_t WithLesson(uint64_t textKey, int32_t lesson) {
        unsigned __int128 product =
            static_cast<unsigned __int128>(textKey ^ uint64_t(uint32_t(lesson))) *
            0xD6E8FEB86659FD93ull;
        return uint64_t(product) ^ uint64_t(product >> 64);
    }
    void Note(uint64_t key) {
        Group& group = groups_[size_t(key >> (64 - GroupBits))];
        if (group.left == 0)
            NewChunk(group);
        *group.next++ = key;
        --group.left;
    }

    // The fingerprints noted more than once, in order; looked for on up to threads more
    // threads where there are many.
    std::vector<uint64_t> RepeatedKeys(int threads = 0) const;

private:
    static constexpr int GroupBits = 8;
    static constexpr size_t ChunkKeys = 64;
    struct Group {
        uint64_t* next = nullptr;
        size_t left = 0;
        std::vector<uint64_t*> chunks;
    };
    void NewChunk(Group& group);
    // RepeatedKeys in the groups from first to end, unordered.
    void RepeatedIn(size_t first, size_t end, std::vector<uint64_t>& repeated) const;

    std::vector<Group> groups_;
    // Pages from the system, huge ones when large: a million fingerprints cost a few page
    // faults, not thousands.
    std::vector<platform::MappedBlock> blocks_;
    uint8_t* free_ = nullptr;
    size_t freeBytes_ = 0;
};
