/*
 * Moves buffers from the thread that fills them to a file through a queue guarded by one mutex.
 * The filling thread gets memory from Block and passes it to Hand; Run takes the oldest entry,
 * writes it with the lock released and puts the block back into free_. One condition variable
 * carries news in both directions, hence notify_all. Block, Hand and HandBytes belong to a single
 * filling thread, because filling_ and handed_ are used without the lock.
 */
#include "platform/system/background_write.h"

namespace platform {

BackgroundWrite::BackgroundWrite(FileHandle file, size_t blockSize, size_t blocks,
                                 std::function<void(size_t)> written)
    : file_(file), blockSize_(blockSize), most_(blocks > 0 ? blocks : 1),
      written_(std::move(written)) {
    threaded_ = ::pthread_create(&thread_, nullptr, &BackgroundWrite::Run, this) == 0;
}

BackgroundWrite::~BackgroundWrite() {
    Finish();
}

uint8_t* BackgroundWrite::Block() {
    if (filling_ != nullptr)
        return filling_;
    std::unique_lock lock(mutex_);
    // A block is mapped only when none is free, so a thread that keeps up needs fewer than most_.
    // If mapping fails while other blocks exist, the wait below makes do with those.
    if (free_.empty() && blocks_.size() < most_) {
        MappedBlock block(blockSize_);
        if (block.Data() != nullptr) {
            free_.push_back(block.Data());
            blocks_.push_back(std::move(block));
        }
    }
    if (free_.empty() && !blocks_.empty())
        changed_.wait(lock, [this] { return !free_.empty(); });
    if (free_.empty())
        return nullptr;
    filling_ = free_.back();
    free_.pop_back();
    return filling_;
}

void BackgroundWrite::Hand(size_t bytes) {
    uint8_t* block = filling_;
    filling_ = nullptr;
    if (block == nullptr)
        return;
    ++handed_;
    if (!threaded_) {
        bool ok = Write(block, bytes);
        std::lock_guard lock(mutex_);
        failed_ = failed_ || !ok;
        free_.push_back(block);
        ++done_;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        full_.push_back({block, bytes, true});
    }
    changed_.notify_all();
}

void BackgroundWrite::HandBytes(const uint8_t* bytes, size_t count) {
    ++handed_;
    if (!threaded_) {
        bool ok = Write(bytes, count);
        std::lock_guard lock(mutex_);
        failed_ = failed_ || !ok;
        ++done_;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        full_.push_back({bytes, count, false});
    }
    changed_.notify_all();
}

bool BackgroundWrite::Written(uint64_t count, bool wait) {
    std::unique_lock lock(mutex_);
    // count must not exceed Handed(), or the wait cannot end. After three hand-overs, Written(2,
    // false) turns true once done_ reaches 2.
    if (wait)
        changed_.wait(lock, [&] { return done_ >= count; });
    return done_ >= count;
}

bool BackgroundWrite::Wait() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: Run removes an entry before writing it, and writing_ covers
    // that gap.
    changed_.wait(lock, [this] { return full_.empty() && !writing_; });
    return !failed_;
}

bool BackgroundWrite::Finish() {
    bool ok = Wait();
    if (threaded_) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        ::pthread_join(thread_, nullptr);
        threaded_ = false;
    }
    return ok;
}

bool BackgroundWrite::Write(const uint8_t* bytes, size_t count) {
    bool ok = WriteFile(file_, bytes, count);
    if (written_)
        written_(count);
    return ok;
}

void* BackgroundWrite::Run(void* self) {
    auto* writer = static_cast<BackgroundWrite*>(self);
    std::unique_lock lock(writer->mutex_);
    for (;;) {
        writer->changed_.wait(lock, [writer] { return writer->stop_ || !writer->full_.empty(); });
        if (writer->full_.empty())
            return nullptr; // stopped, and every block written
        // Copied out, because full_ may grow and move its entries while the lock is released.
        Full full = writer->full_.front();
        writer->full_.erase(writer->full_.begin());
        writer->writing_ = true;
        lock.unlock();
        bool ok = writer->Write(full.data, full.size);
        lock.lock();
        writer->writing_ = false;
        writer->failed_ = writer->failed_ || !ok;
        // Bytes from HandBytes stay the caller's; in free_ they would be given out by Block and
        // overwritten.
        if (full.own)
            writer->free_.push_back(const_cast<uint8_t*>(full.data));
        ++writer->done_;
        writer->changed_.notify_all();
    }
}

} // namespace platform
