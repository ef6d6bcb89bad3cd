/*
 * Finds repeats in two ways. One side hashes the lesson's UTF-16 texts into a table when it is
 * built, then answers each lookup by probing from the hash and comparing the texts themselves. The
 * other side turns UTF-8 texts into 64-bit keys, files them by their top bits into chunked groups,
 * and searches those groups only when the repeated keys are asked for, on several threads if there
 * are enough. The two hashes differ, so their values can't be compared with each other.
 */
#include "tools/vkc/import_duplicates.h"

#include <pthread.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "model/entry.h"
#include "model/lesson.h"

namespace {

// A null text reads as an empty one, so both hash and compare alike.
std::u16string_view TextOf(const char16_t* text) {
    return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

uint64_t Mix(uint64_t a, uint64_t b) {
    unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return uint64_t(product) ^ uint64_t(product >> 64);
}

// Takes eight bytes a step, the last step filled up with zeros: five units are ten bytes, one full
// step and one of two bytes.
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
    // Being a power of two lets a mask wrap the slots: 100 entries ask for 216 and get 256. The
    // extra 16 leave empty slots even for a count of 0, and the probe loops need one to stop.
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
        // emplace keeps the entry already there, so the lowest position wins for a repeated A. The
        // key is a view of the entry's own text, which must stay in place while the index is used.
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
        // The stored hash dates from the indexing, but the texts are read afresh, so an entry
        // whose B was replaced since then no longer matches its old texts.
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

uint64_t Load64(const char* at) {
    uint64_t value;
    std::memcpy(&value, at, 8);
    return value;
}

uint64_t Load32(const char* at) {
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

} // namespace

uint64_t ImportedEntries::TextKey(std::string_view a, std::string_view b) {
    // Sixteen bytes a step, two words into one product; a text's last step reads its last
    // sixteen bytes (or fewer, in two overlapping parts), never past its end.
    uint64_t hash = 0x243F6A8885A308D3ull;
    for (std::string_view text : {a, b}) {
        const char* bytes = text.data();
        size_t size = text.size();
        uint64_t first = 0, second = 0;
        if (size > 16) {
            size_t at = 0;
            // Stops with 1 to 16 bytes left. For 40 bytes it takes steps at 0 and 16, and the
            // final reads cover bytes 24 to 39, eight of them a second time.
            for (; size - at > 16; at += 16)
                hash = Mix(Load64(bytes + at) ^ hash ^ 0xA0761D6478BD642Full,
                           Load64(bytes + at + 8) ^ 0xE7037ED1A0B428DBull);
            first = Load64(bytes + size - 16);
            second = Load64(bytes + size - 8);
        } else if (size >= 8) {
            first = Load64(bytes);
            second = Load64(bytes + size - 8);
        } else if (size >= 4) {
            first = Load32(bytes);
            second = Load32(bytes + size - 4);
        } else if (size > 0) {
            // One byte is read three times and two bytes give the second one twice; the length
            // mixed in below keeps such texts apart.
            first = uint64_t(static_cast<unsigned char>(bytes[0])) << 16 |
                    uint64_t(static_cast<unsigned char>(bytes[size / 2])) << 8 |
                    uint64_t(static_cast<unsigned char>(bytes[size - 1]));
        }
        // The length ends each text, so that "ab" "c" and "a" "bc" differ.
        hash = Mix(first ^ hash ^ 0x8EBC6AF09C88C6E3ull,
                   second ^ (uint64_t(size) << 32) ^ 0x589965CC75374CC3ull);
    }
    return hash;
}

ImportedEntries::ImportedEntries() : groups_(size_t(1) << GroupBits) {}

ImportedEntries::~ImportedEntries() = default;

void ImportedEntries::NewChunk(Group& group) {
    constexpr size_t ChunkBytes = ChunkKeys * sizeof(uint64_t);
    if (freeBytes_ < ChunkBytes) {
        // Blocks from 64 KiB to 8 MiB: a small import touches little, a large one few blocks.
        size_t bytes = std::min(size_t(64) << (10 + blocks_.size()), size_t(8) << 20);
        platform::MappedBlock block(bytes);
        if (block.Data() == nullptr)
            std::abort(); // no memory for the fingerprints: nothing sensible is left to do
        free_ = block.Data();
        freeBytes_ = bytes;
        blocks_.push_back(std::move(block));
    }
    // Note comes here only when the group's last chunk is full. Counting the keys relies on that:
    // only the last chunk may have room left.
    group.next = reinterpret_cast<uint64_t*>(free_);
    group.left = ChunkKeys;
    group.chunks.push_back(group.next);
    free_ += ChunkBytes;
    freeBytes_ -= ChunkBytes;
}

void ImportedEntries::RepeatedIn(size_t first, size_t end, std::vector<uint64_t>& repeated) const {
    // One group's keys in open addressing, 0 for empty (the key 0, of group 0 only, is counted
    // apart).
    std::vector<uint64_t> table;
    size_t zeros = 0;
    for (size_t index = first; index < end; ++index) {
        const Group& group = groups_[index];
        if (group.chunks.empty())
            continue;
        // Three chunks with 10 places left hold 182 keys, which get a table of 512.
        size_t count = group.chunks.size() * ChunkKeys - group.left;
        size_t size = std::bit_ceil(count * 2 + 2);
        table.assign(size, 0);
        for (size_t chunk = 0; chunk < group.chunks.size(); ++chunk) {
            const uint64_t* keys = group.chunks[chunk];
            size_t inChunk = chunk + 1 < group.chunks.size() ? ChunkKeys : ChunkKeys - group.left;
            for (size_t i = 0; i < inChunk; ++i) {
                uint64_t key = keys[i];
                if (key == 0) {
                    // True at the second zero only, so 0 is reported once however often it occurs.
                    if (zeros++ == 1)
                        repeated.push_back(0);
                    continue;
                }
                // The low bits pick the slot, since the top bits are the same throughout a group.
                size_t slot = size_t(key) & (size - 1);
                while (table[slot] != 0 && table[slot] != key)
                    slot = (slot + 1) & (size - 1);
                // A key met three times is pushed twice; RepeatedKeys drops the extra one.
                if (table[slot] == key)
                    repeated.push_back(key);
                else
                    table[slot] = key;
            }
        }
    }
}

std::vector<uint64_t> ImportedEntries::RepeatedKeys(int threads) const {
    struct Part {
        const ImportedEntries* entries;
        size_t first, end;
        std::vector<uint64_t> repeated;
        pthread_t thread{};
        bool started = false;
    };
    size_t keys = 0;
    for (const Group& group : groups_)
        keys += group.chunks.size() * ChunkKeys - group.left;
    // Each group is looked through on its own: many are shared among threads, a few here.
    constexpr size_t KeysPerThread = size_t(1) << 17;
    // 300000 keys with 4 threads allowed make 2 parts; under 131072 keys make one, handled by the
    // caller alone. A negative threads counts as 0.
    size_t count = std::clamp(keys / KeysPerThread, size_t(1), size_t(std::max(threads, 0)) + 1);
    std::vector<Part> parts(count);
    // Neighbouring parts share their bound, so no group is missed or searched twice: 3 parts of
    // 256 groups start at 0, 85 and 170.
    for (size_t i = 0; i < count; ++i)
        parts[i] = {this, groups_.size() * i / count, groups_.size() * (i + 1) / count, {}, {},
                    false};
    for (size_t i = 1; i < count; ++i) {
        // Each thread writes only to its own part, and parts is not resized after this, so the
        // pointer handed over stays good until the join.
        parts[i].started = ::pthread_create(
                               &parts[i].thread, nullptr,
                               [](void* part) -> void* {
                                   auto* p = static_cast<Part*>(part);
                                   p->entries->RepeatedIn(p->first, p->end, p->repeated);
                                   return nullptr;
                               },
                               &parts[i]) == 0;
    }
    std::vector<uint64_t> repeated;
    for (size_t i = 0; i < count; ++i) {
        // The calling thread does the first part itself, and also any part whose thread could not
        // be started, so a failed start costs time but loses no keys.
        if (i == 0 || !parts[i].started)
            RepeatedIn(parts[i].first, parts[i].end, parts[i].repeated);
        else
            ::pthread_join(parts[i].thread, nullptr);
        repeated.insert(repeated.end(), parts[i].repeated.begin(), parts[i].repeated.end());
    }
    std::sort(repeated.begin(), repeated.end());
    repeated.erase(std::unique(repeated.begin(), repeated.end()), repeated.end());
    return repeated;
}
