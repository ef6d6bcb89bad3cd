#pragma once
// Entries handed on to the import on a thread of their own, in batches, so that reading and
// rendering the notes and adding their entries to the course run side by side.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/vkc/batch_handoff.h"
#include "tools/vkc/package_entries.h"

class EntryRelay {
public:
    // take is called for each entry, in the order of Add, on the relay's thread.
    explicit EntryRelay(const std::function<void(const PackageEntry&)>& take);

    // Copies the entry into the batch being filled.
    void Add(const PackageEntry& entry);
    // Hands on what is left and waits until take has had every entry.
    void Finish() { handoff_.Finish(); }

private:
    struct Item {
        size_t lesson, a, b, end; // where each text starts in the batch's bytes, and the last ends
        int32_t score;
        int64_t note;
    };
    struct Batch {
        std::string bytes;
        std::vector<Item> items;
        void Clear() {
            bytes.clear();
            items.clear();
        }
        bool Empty() const { return items.empty(); }
    };
    static constexpr size_t BatchEntries = 2048;

    void Hand(const Batch& batch) const;

    const std::function<void(const PackageEntry&)>& take_;
    BatchHandoff<Batch> handoff_;
};
