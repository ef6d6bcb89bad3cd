#include "tools/vkc/package_relay.h"

#include <algorithm>

EntryRelay::EntryRelay(const std::function<void(const PackageEntry&)>& take)
    : take_(take), filling_(std::make_unique<Batch>()) {
    threaded_ = ::pthread_create(&thread_, nullptr, &EntryRelay::Run, this) == 0;
}

EntryRelay::~EntryRelay() {
    Finish();
}

void EntryRelay::Add(const PackageEntry& entry) {
    if (!threaded_) {
        take_(entry);
        return;
    }
    Batch& batch = *filling_;
    Item item{batch.bytes.size(), 0, 0, 0, entry.score, entry.note};
    batch.bytes.append(entry.lesson);
    item.a = batch.bytes.size();
    batch.bytes.append(entry.a);
    item.b = batch.bytes.size();
    batch.bytes.append(entry.b);
    item.end = batch.bytes.size();
    batch.items.push_back(item);
    if (batch.items.size() < BatchEntries)
        return;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return full_.size() < MostWaiting; });
    full_.push_back(std::move(filling_));
    filling_ = TakeEmpty();
    lock.unlock();
    changed_.notify_all();
}

std::unique_ptr<EntryRelay::Batch> EntryRelay::TakeEmpty() {
    if (empty_.empty())
        return std::make_unique<Batch>();
    std::unique_ptr<Batch> batch = std::move(empty_.back());
    empty_.pop_back();
    batch->bytes.clear();
    batch->items.clear();
    return batch;
}

void EntryRelay::Finish() {
    if (!threaded_)
        return;
    {
        std::lock_guard lock(mutex_);
        if (!filling_->items.empty())
            full_.push_back(std::move(filling_));
        finished_ = true;
    }
    changed_.notify_all();
    ::pthread_join(thread_, nullptr);
    threaded_ = false;
    filling_ = TakeEmpty();
}

void EntryRelay::Hand(Batch& batch) {
    std::string_view bytes = batch.bytes;
    for (const Item& item : batch.items) {
        take_(PackageEntry{bytes.substr(item.lesson, item.a - item.lesson),
                           bytes.substr(item.a, item.b - item.a),
                           bytes.substr(item.b, item.end - item.b), item.score, item.note});
    }
}

void* EntryRelay::Run(void* self) {
    auto* relay = static_cast<EntryRelay*>(self);
    std::unique_lock lock(relay->mutex_);
    for (;;) {
        relay->changed_.wait(lock, [relay] { return !relay->full_.empty() || relay->finished_; });
        if (relay->full_.empty())
            return nullptr; // finished, and all handed on
        std::unique_ptr<Batch> batch = std::move(relay->full_.front());
        relay->full_.erase(relay->full_.begin());
        lock.unlock();
        relay->changed_.notify_all();
        relay->Hand(*batch);
        lock.lock();
        relay->empty_.push_back(std::move(batch));
    }
}
