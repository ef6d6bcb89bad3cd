#pragma once
// Batches worked on by a few threads side by side and taken back in the order they were handed
// on, so that a stream of items can be made in parallel and used in order. A few batches are out
// at most; taken batches are kept for their storage. With no thread, a batch is worked on when
// it is handed on.

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Batch: Clear() empties it and keeps its storage.
template <typename Batch>
class OrderedWork {
public:
    OrderedWork(size_t threads, std::function<void(Batch&)> work)
        : work_(std::move(work)), filling_(std::make_unique<Batch>()) {
        for (size_t i = 0; i < threads; ++i) {
            pthread_t thread{};
            if (::pthread_create(&thread, nullptr, &OrderedWork::Run, this) != 0)
                break;
            threads_.push_back(thread);
        }
    }
    ~OrderedWork() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (pthread_t thread : threads_)
            ::pthread_join(thread, nullptr);
    }
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    Batch& Filling() { return *filling_; }
    // How many batches may be out before the oldest must be taken.
    size_t MostOut() const { return threads_.size() + 2; }
    size_t Out() const {
        std::lock_guard lock(mutex_);
        return out_.size();
    }

    // Hands the filled batch on; Filling() is an empty one then. With wait, waits first while
    // MostOut() batches are out (another thread takes them).
    void Hand(bool wait = false) {
        std::unique_lock lock(mutex_);
        if (wait)
            done_.wait(lock, [this] { return out_.size() < MostOut(); });
        auto slot = std::make_unique<Slot>();
        slot->batch = std::move(filling_);
        if (threads_.empty()) {
            work_(*slot->batch);
            slot->done = true;
        }
        out_.push_back(std::move(slot));
        if (spare_.empty()) {
            filling_ = std::make_unique<Batch>();
        } else {
            filling_ = std::move(spare_.back());
            spare_.pop_back();
        }
        lock.unlock();
        ready_.notify_one();
        done_.notify_all(); // a thread waiting in NextDone
    }

    // No batch comes after those handed on.
    void Close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        done_.notify_all();
    }

    // For a thread that takes the batches while another hands them on: the oldest batch out once
    // it is worked on; null once none is out after Close.
    Batch* NextDone() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] {
            return (!out_.empty() && out_.front()->done) || (closed_ && out_.empty());
        });
        return out_.empty() ? nullptr : out_.front()->batch.get();
    }

    // The oldest batch out once it is worked on; null when none is out, or when it is not done
    // and wait is false. It stays out until Taken().
    Batch* Oldest(bool wait) {
        std::unique_lock lock(mutex_);
        if (out_.empty())
            return nullptr;
        Slot& oldest = *out_.front();
        if (wait)
            done_.wait(lock, [&] { return oldest.done; });
        return oldest.done ? oldest.batch.get() : nullptr;
    }
    void Taken() {
        {
            std::lock_guard lock(mutex_);
            out_.front()->batch->Clear();
            spare_.push_back(std::move(out_.front()->batch));
            out_.pop_front();
        }
        done_.notify_all(); // room for a batch waiting to be handed on
    }

private:
    struct Slot {
        std::unique_ptr<Batch> batch;
        bool started = false;
        bool done = false;
    };

    static void* Run(void* self) {
        auto* work = static_cast<OrderedWork*>(self);
        std::unique_lock lock(work->mutex_);
        for (;;) {
            Slot* next = nullptr;
            work->ready_.wait(lock, [&] {
                for (auto& slot : work->out_) {
                    if (!slot->started) {
                        next = slot.get();
                        return true;
                    }
                }
                return work->stopping_;
            });
            if (next == nullptr)
                return nullptr;
            next->started = true;
            lock.unlock();
            work->work_(*next->batch);
            lock.lock();
            next->done = true;
            work->done_.notify_all();
        }
    }

    std::function<void(Batch&)> work_;
    std::vector<pthread_t> threads_;
    std::unique_ptr<Batch> filling_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;         // a batch to work on, or the end
    std::condition_variable done_;          // a batch worked on
    std::deque<std::unique_ptr<Slot>> out_; // oldest first
    std::vector<std::unique_ptr<Batch>> spare_;
    bool stopping_ = false;
    bool closed_ = false;
};
