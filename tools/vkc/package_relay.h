#pragma once
// Entries handed on to the import on a thread of their own, in batches, so that reading and
// rendering the notes and adding their entries to the course run side by side. When no thread
// can be started, each entry is handed on at once instead.

#include <pthread.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/vkc/package_entries.h"

class EntryRelay {
public:
    // take is called for each entry, in the order of Add, on the relay's thread.
    explicit EntryRelay(const std::function<void(const PackageEntry&)>& take);
    ~EntryRelay();
    EntryRelay(const EntryRelay&) = delete;
    EntryRelay& operator=(const EntryRelay&) = delete;

    // Copies the entry into the batch being filled.
    void Add(const PackageEntry& entry);
    // Hands on what is left and waits until take has had every entry.
    void Finish();

private:
    struct Item {
        size_t lesson, a, b, end; // where each text starts in the batch's bytes, and the last ends
        int32_t score;
        int64_t note;
    };
    struct Batch {
        std::string bytes;
        std::vector<Item> items;
    };
    static constexpr size_t BatchEntries = 2048;
    static constexpr size_t MostWaiting = 4; // batches made ahead of the import at most

    static void* Run(void* self);
    void Hand(Batch& batch);
    std::unique_ptr<Batch> TakeEmpty();

    const std::function<void(const PackageEntry&)>& take_;
    pthread_t thread_{};
    bool threaded_ = false;
    std::unique_ptr<Batch> filling_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Batch>> full_;  // oldest first
    std::vector<std::unique_ptr<Batch>> empty_; // handed on already, kept for their storage
    bool finished_ = false;
};
