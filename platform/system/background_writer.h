#pragma once
// Writes a file from a thread of its own, one block at a time, while the caller fills the next
// block: the system's copy of the bytes into its cache then overlaps with making them. Every so
// many bytes a flush to the storage is asked for in the background as well (BackgroundSync).

#include "platform/system/background_sync.h"
#include "platform/system/file.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <pthread.h>

namespace platform {

class BackgroundWriter {
public:
    // syncStep: written bytes after which a flush is asked for. Without a thread (the system
    // would not start one) each Write writes at once.
    BackgroundWriter(FileHandle file, size_t syncStep);
    // Finishes, if that was not done.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Waits for the block handed before, then hands over this one and returns; its bytes must
    // stay as they are until the next Write, Wait or Finish returns.
    void Write(const uint8_t* bytes, size_t size);
    // Waits for the block handed last.
    void Wait();
    // Waits for the writes and for a flush under way, and ends the threads; false when any
    // write or flush failed.
    bool Finish();

private:
    static void* Run(void* self);
    void Put(const uint8_t* bytes, size_t size); // in the writing thread, or at once

    FileHandle file_;
    size_t syncStep_;
    size_t unsynced_ = 0; // bytes written since the last flush was asked for
    std::unique_ptr<BackgroundSync> sync_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const uint8_t* pending_ = nullptr; // the block handed over and not yet written
    size_t pendingSize_ = 0;
    bool stop_ = false;
    bool failed_ = false;
    bool threaded_ = false;
    pthread_t thread_{};
};

} // namespace platform
