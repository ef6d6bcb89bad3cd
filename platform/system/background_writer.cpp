/*
 * Passes one block at a time to a writing thread through a single slot: pending_ is both the
 * block's address and the sign that its bytes are still in use. Write waits for the slot to empty
 * and then fills it, so one block is written while the caller makes the next. Put also asks for
 * flushes as the bytes add up.
 */
#include "platform/system/background_writer.h"

namespace platform {

BackgroundWriter::BackgroundWriter(FileHandle file, size_t syncStep)
    : file_(file), syncStep_(syncStep) {
    threaded_ = ::pthread_create(&thread_, nullptr, &BackgroundWriter::Run, this) == 0;
}

BackgroundWriter::~BackgroundWriter() {
    Finish();
}

void BackgroundWriter::Put(const uint8_t* bytes, size_t size) {
    bool ok = WriteFile(file_, bytes, size);
    unsynced_ += size;
    // With a syncStep_ of 100 and blocks of 60, the second block brings unsynced_ to 120 and asks
    // for a flush; counting restarts at 0, not at 20.
    if (unsynced_ >= syncStep_) {
        if (sync_ == nullptr)
            sync_ = std::make_unique<BackgroundSync>(file_);
        sync_->Request();
        unsynced_ = 0;
    }
    if (!ok) {
        std::lock_guard lock(mutex_);
        failed_ = true;
    }
}

void BackgroundWriter::Write(const uint8_t* bytes, size_t size) {
    if (!threaded_) {
        Put(bytes, size);
        return;
    }
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return pending_ == nullptr; });
        pending_ = bytes;
        pendingSize_ = size;
    }
    changed_.notify_all();
}

void BackgroundWriter::Wait() {
    if (!threaded_)
        return;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return pending_ == nullptr; });
}

bool BackgroundWriter::Finish() {
    if (threaded_) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return pending_ == nullptr; });
            stop_ = true;
        }
        changed_.notify_all();
        ::pthread_join(thread_, nullptr);
        threaded_ = false;
    }
    // Put creates and uses sync_ without a lock on the writing thread, so it may be touched here
    // only after the join.
    if (sync_ != nullptr) {
        if (!sync_->Finish())
            failed_ = true;
        sync_.reset();
    }
    return !failed_; // the thread has ended: no lock needed
}

void* BackgroundWriter::Run(void* self) {
    auto* writer = static_cast<BackgroundWriter*>(self);
    std::unique_lock lock(writer->mutex_);
    for (;;) {
        writer->changed_.wait(lock, [writer] { return writer->pending_ != nullptr || writer->stop_; });
        if (writer->pending_ == nullptr)
            return nullptr; // stopped with nothing left to write
        const uint8_t* bytes = writer->pending_;
        size_t size = writer->pendingSize_;
        lock.unlock();
        writer->Put(bytes, size);
        lock.lock();
        // Cleared only once Put has returned, since a waiting caller may reuse the bytes as soon
        // as it sees null.
        writer->pending_ = nullptr;
        writer->changed_.notify_all();
    }
}

} // namespace platform
