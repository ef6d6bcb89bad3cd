#include "tools/vkc/import_duplicates.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "model/entry.h"
#include "model/lesson.h"

namespace {

std::u16string_view TextOf(const char16_t* text) {
    return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

uint64_t Mix(uint64_t a, uint64_t b) {
    unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return uint64_t(product) ^ uint64_t(product >> 64);
}

uint64_t Feed(uint64_t hash, std::u16string_view text) {
    const char* bytes = reinterpret_cast<const char*>(text.data());
    size_t size = text.size() * sizeof(char16_t);
    for (size_t at = 0; at < size; at += 8) {
        uint64_t chunk = 0;
        std::memcpy(&chunk, bytes + at, size - at < 8 ? size - at : 8);
        hash = Mix(hash ^ chunk, 0x9E3779B97F4A7C15ull);
    }
    // The length ends the text, so that "ab" "c" and "a" "bc" differ.
    return Mix(hash ^ size, 0xD6E8FEB86659FD93ull);
}

} // namespace

LessonEntryIndex::LessonEntryIndex(const Lesson& lesson, int32_t count, bool withTextA)
    : lesson_(lesson) {
    slots_.resize(std::bit_ceil(size_t(count) * 2 + 16));
    size_t mask = slots_.size() - 1;
    for (int32_t i = 0; i < count; ++i) {
        const Entry* entry = lesson.EntryAt(i);
        if (entry == nullptr)
            continue;
        uint64_t hash = HashOf(TextOf(entry->textA), TextOf(entry->textB));
        size_t slot = hash & mask;
        while (slots_[slot].entry >= 0)
            slot = (slot + 1) & mask;
        slots_[slot] = {hash, i};
        if (withTextA)
            byTextA_.emplace(TextOf(entry->textA), i);
    }
}

uint64_t LessonEntryIndex::HashOf(std::u16string_view a, std::u16string_view b) {
    return Feed(Feed(0x243F6A8885A308D3ull, a), b);
}

bool LessonEntryIndex::Holds(std::u16string_view a, std::u16string_view b) const {
    uint64_t hash = HashOf(a, b);
    size_t mask = slots_.size() - 1;
    for (size_t slot = hash & mask; slots_[slot].entry >= 0; slot = (slot + 1) & mask) {
        if (slots_[slot].hash != hash)
            continue;
        const Entry* entry = lesson_.EntryAt(slots_[slot].entry);
        if (TextOf(entry->textA) == a && TextOf(entry->textB) == b)
            return true;
    }
    return false;
}

int32_t LessonEntryIndex::FindTextA(std::u16string_view a) const {
    auto found = byTextA_.find(a);
    return found == byTextA_.end() ? -1 : found->second;
}

namespace {

uint64_t Rotate(uint64_t x, int by) {
    return (x << by) | (x >> (64 - by));
}

} // namespace

ImportedEntries::Key ImportedEntries::KeyOf(int32_t lesson, std::string_view a,
                                            std::string_view b) {
    // Two lanes over the same bytes, one multiplying 128-bit wide, one 64-bit; independent, so
    // that the processor runs them side by side.
    uint64_t low = 0x243F6A8885A308D3ull ^ uint64_t(uint32_t(lesson));
    uint64_t high = 0x13198A2E03707344ull + uint64_t(uint32_t(lesson));
    for (std::string_view text : {a, b}) {
        const char* bytes = text.data();
        size_t size = text.size();
        size_t at = 0;
        for (; at + 8 <= size; at += 8) {
            uint64_t chunk;
            std::memcpy(&chunk, bytes + at, 8);
            low = Mix(low ^ chunk, 0x9E3779B97F4A7C15ull);
            high = Rotate(high + chunk, 29) * 0xBF58476D1CE4E5B9ull;
        }
        uint64_t chunk = 0;
        for (size_t i = at; i < size; ++i)
            chunk |= uint64_t(static_cast<unsigned char>(bytes[i])) << (8 * (i - at));
        // The length ends each text, so that "ab" "c" and "a" "bc" differ.
        low = Mix(low ^ chunk ^ (uint64_t(size) << 56), 0xD6E8FEB86659FD93ull);
        high = Rotate(high + chunk + size, 31) * 0x94D049BB133111EBull;
    }
    high ^= high >> 29;
    return {low | 1, high}; // never the empty key
}

void ImportedEntries::Prefetch(const Key& key) const {
    if (slotCount_ > 0)
        __builtin_prefetch(&Slots()[SlotOf(key) & (slotCount_ - 1)]);
}

bool ImportedEntries::Insert(const Key& key) {
    if ((count_ + 1) * 2 > slotCount_)
        Grow();
    Key* slots = Slots();
    size_t mask = slotCount_ - 1;
    for (size_t slot = SlotOf(key) & mask;; slot = (slot + 1) & mask) {
        if (slots[slot] == key)
            return false;
        if (slots[slot].low == 0) {
            slots[slot] = key;
            ++count_;
            return true;
        }
    }
}

void ImportedEntries::Grow() {
    size_t count = slotCount_ == 0 ? 4096 : slotCount_ * 2;
    platform::MappedBlock grown(count * sizeof(Key));
    if (grown.Data() == nullptr)
        std::abort(); // no memory left for a table of fingerprints: nothing sensible remains
    Key* slots = reinterpret_cast<Key*>(grown.Data());
    size_t mask = count - 1;
    for (size_t i = 0; i < slotCount_; ++i) {
        const Key& key = Slots()[i];
        if (key.low == 0)
            continue;
        size_t slot = SlotOf(key) & mask;
        while (slots[slot].low != 0)
            slot = (slot + 1) & mask;
        slots[slot] = key;
    }
    room_ = std::move(grown);
    slotCount_ = count;
}
