#pragma once
// Flushes a file to the storage from a thread of its own while the file is still being
// written. On storage that takes long to flush a large amount at once, the flush at the end of
// a large file then waits for little more than its last part.

#include "platform/system/file.h"

#include <condition_variable>
#include <mutex>
#include <pthread.h>

namespace platform {

class BackgroundSync {
public:
    // Without a thread (the system would not start one) Request does nothing.
    explicit BackgroundSync(FileHandle file);
    // Finishes, if that was not done.
    ~BackgroundSync();
    BackgroundSync(const BackgroundSync&) = delete;
    BackgroundSync& operator=(const BackgroundSync&) = delete;

    // Asks for a flush of what was written so far and returns at once.
    void Request();
    // Waits for a flush under way (one only asked for is dropped) and ends the thread. False
    // when a flush failed: the system reports such a failure once, so the final flush of the
    // same file may no longer see it, and the caller must treat the file as not written.
    bool Finish();

private:
    static void* Run(void* self);

    FileHandle file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool requested_ = false;
    bool stop_ = false;
    bool failed_ = false;
    bool threaded_ = false;
    pthread_t thread_{};
};

} // namespace platform
