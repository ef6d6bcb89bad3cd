/*
 * Packs the texts of many entries into one byte string per batch and cuts them out again as views
 * for take. Add hands on full batches only, so Finish must follow the last Add.
 */
#include "tools/vkc/package_relay.h"

EntryRelay::EntryRelay(const std::function<void(const PackageEntry&)>& take)
    : take_(take), handoff_([this](Batch& batch) { Hand(batch); }) {}

void EntryRelay::Add(const PackageEntry& entry) {
    Batch& batch = handoff_.Filling();
    // Offsets rather than views, since later appends may move the bytes.
    Item item{batch.bytes.size(), 0, 0, 0, entry.score, entry.note};
    batch.bytes.append(entry.lesson);
    item.a = batch.bytes.size();
    batch.bytes.append(entry.a);
    item.b = batch.bytes.size();
    batch.bytes.append(entry.b);
    item.end = batch.bytes.size();
    batch.items.push_back(item);
    if (batch.items.size() >= BatchEntries)
        handoff_.Hand();
}

void EntryRelay::Hand(const Batch& batch) const {
    std::string_view bytes = batch.bytes;
    for (const Item& item : batch.items) {
        take_(PackageEntry{bytes.substr(item.lesson, item.a - item.lesson),
                           bytes.substr(item.a, item.b - item.a),
                           bytes.substr(item.b, item.end - item.b), item.score, item.note});
    }
}
