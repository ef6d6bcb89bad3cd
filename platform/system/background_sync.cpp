/*
 * Runs one thread that sleeps until a request or a stop is flagged under the mutex, and flushes
 * the file when woken by a request. Finish joins it before reading the result.
 */
#include "platform/system/background_sync.h"

namespace platform {

BackgroundSync::BackgroundSync(FileHandle file) : file_(file) {
    threaded_ = ::pthread_create(&thread_, nullptr, &BackgroundSync::Run, this) == 0;
}

BackgroundSync::~BackgroundSync() {
    Finish();
}

bool BackgroundSync::Finish() {
    if (threaded_) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        ::pthread_join(thread_, nullptr);
        // A second Finish, such as the destructor's, must not join again.
        threaded_ = false;
    }
    return !failed_; // the thread has ended: no lock needed
}

void BackgroundSync::Request() {
    if (!threaded_)
        return;
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    changed_.notify_all();
}

void* BackgroundSync::Run(void* self) {
    auto* sync = static_cast<BackgroundSync*>(self);
    std::unique_lock lock(sync->mutex_);
    for (;;) {
        sync->changed_.wait(lock, [sync] { return sync->requested_ || sync->stop_; });
        if (sync->stop_)
            return nullptr;
        // Cleared before the flush, so a request made meanwhile leads to another; unlocked, so
        // Request need not wait for the storage.
        sync->requested_ = false;
        lock.unlock();
        bool ok = SyncFile(sync->file_);
        lock.lock();
        if (!ok)
            sync->failed_ = true;
    }
}

} // namespace platform
