#pragma once
// Batches made on one thread and taken on another, so that making the next batch and taking the
// last run side by side; a few batches wait at most. When no thread can be started, each batch
// is taken at once on the thread that made it.

#include <pthread.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Batch: Clear() empties it and keeps its storage; Empty() tells whether it holds anything.
template <typename Batch>
class BatchHandoff {
public:
    // take is called with each batch handed on, in order, on the handoff's thread.
    explicit BatchHandoff(std::function<void(Batch&)> take)
        : take_(std::move(take)), filling_(std::make_unique<Batch>()) {
        threaded_ = ::pthread_create(&thread_, nullptr, &BatchHandoff::Run, this) == 0;
    }
    ~BatchHandoff() { Finish(); }
    BatchHandoff(const BatchHandoff&) = delete;
    BatchHandoff& operator=(const BatchHandoff&) = delete;

    // The batch to fill.
    Batch& Filling() { return *filling_; }

    // Hands the batch filled on; Filling() is an empty one then.
    void Hand() {
        if (!threaded_) {
            take_(*filling_);
            filling_->Clear();
            return;
        }
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return full_.size() < MostWaiting; });
        full_.push_back(std::move(filling_));
        if (empty_.empty()) {
            filling_ = std::make_unique<Batch>();
        } else {
            filling_ = std::move(empty_.back());
            empty_.pop_back();
        }
        lock.unlock();
        changed_.notify_all();
    }

    // Hands on what is filled and waits until take has had every batch.
    void Finish() {
        if (!filling_->Empty())
            Hand();
        if (!threaded_)
            return;
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        changed_.notify_all();
        ::pthread_join(thread_, nullptr);
        threaded_ = false;
    }

private:
    static constexpr size_t MostWaiting = 4;

    static void* Run(void* self) {
        auto* handoff = static_cast<BatchHandoff*>(self);
        std::unique_lock lock(handoff->mutex_);
        for (;;) {
            handoff->changed_.wait(
                lock, [handoff] { return !handoff->full_.empty() || handoff->finished_; });
            if (handoff->full_.empty())
                return nullptr; // finished, and every batch taken
            std::unique_ptr<Batch> batch = std::move(handoff->full_.front());
            handoff->full_.erase(handoff->full_.begin());
            lock.unlock();
            handoff->changed_.notify_all();
            handoff->take_(*batch);
            batch->Clear();
            lock.lock();
            handoff->empty_.push_back(std::move(batch));
        }
    }

    std::function<void(Batch&)> take_;
    pthread_t thread_{};
    bool threaded_ = false;
    std::unique_ptr<Batch> filling_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Batch>> full_;  // oldest first
    std::vector<std::unique_ptr<Batch>> empty_; // taken already, kept for their storage
    bool finished_ = false;
};
