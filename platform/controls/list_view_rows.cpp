#include "platform/controls/list_view_rows.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace platform {

// ---- ListRowStore

namespace {

// A pool is written anew once more than half of it, and at least this many units, is unused.
constexpr size_t kCompactFrom = 64 * 1024;
// Starts of texts are 32-bit: a pool never reaches 4 Gi units (8 GiB).
constexpr size_t kLargestPool = UINT32_MAX;

} // namespace

ListRowStore::ListRowStore() {
    columns_.emplace_back(); // column 0, the labels
}

ListRowStore::Column& ListRowStore::AddColumns(int32_t column) {
    while (columns_.size() <= static_cast<size_t>(column)) {
        columns_.emplace_back();
        columns_.back().spans.Resize(states_.Size(), Span{});
    }
    return columns_[static_cast<size_t>(column)];
}

void ListRowStore::Insert(int32_t at, std::u16string_view label) {
    InsertEmpty(at);
    if (!label.empty()) {
        SetText(at, 0, label);
    }
}

void ListRowStore::Insert(int32_t at, const char16_t* label) {
    InsertEmpty(at);
    if (*label != u'\0') {
        SetText(at, 0, label);
    }
}

void ListRowStore::InsertEmpty(int32_t at) {
    const auto index = static_cast<size_t>(at);
    if (index == states_.Size()) {
        states_.Append(0u);
        for (Column& column : columns_) {
            column.spans.Append(Span{});
        }
    } else {
        states_.Insert(index, 0u);
        for (Column& column : columns_) {
            column.spans.Insert(index, Span{});
        }
    }
}

void ListRowStore::Erase(int32_t row) {
    const auto index = static_cast<size_t>(row);
    states_.Erase(index);
    for (Column& column : columns_) {
        column.unused += column.spans[index].length;
        column.spans.Erase(index);
        CompactIfSparse(column);
    }
}

void ListRowStore::Clear() {
    states_.Clear();
    for (Column& column : columns_) {
        column.spans.Clear();
        column.pool.Clear();
        column.unused = 0;
    }
}

std::u16string_view ListRowStore::Text(int32_t row, int32_t column) const {
    if (static_cast<size_t>(column) >= columns_.size()) {
        return {};
    }
    const Column& texts = columns_[static_cast<size_t>(column)];
    const Span span = texts.spans[static_cast<size_t>(row)];
    return {texts.pool.Data() + span.start, span.length};
}

void ListRowStore::SetText(int32_t row, int32_t column, std::u16string_view text) {
    Column& texts = ColumnFor(column);
    Span& span = texts.spans[static_cast<size_t>(row)];
    if (span.length == 0 && texts.pool.Size() + text.size() <= kLargestPool &&
        !InPool(texts, text)) {
        // A row being filled: its text goes to the end of the pool.
        span = {static_cast<uint32_t>(texts.pool.Size()), static_cast<uint32_t>(text.size())};
        texts.pool.Append(text.data(), text.size());
        return;
    }
    if (text.size() <= span.length) {
        // Fits where the old text was: rewritten in place.
        if (!text.empty()) {
            std::memmove(texts.pool.Data() + span.start, text.data(), text.size() * 2);
        }
        texts.unused += span.length - text.size();
        span.length = static_cast<uint32_t>(text.size());
        CompactIfSparse(texts);
        return;
    }
    // Longer than the old text, or taken from the pool that may move as it grows: the old text
    // is given up and the new one appended from a copy.
    std::u16string copy(text);
    texts.unused += span.length;
    span = {};
    CompactIfSparse(texts);
    if (texts.pool.Size() + copy.size() > kLargestPool) {
        std::abort(); // like the model, the window system assumes memory never runs out
    }
    Span& placed = texts.spans[static_cast<size_t>(row)];
    placed = {static_cast<uint32_t>(texts.pool.Size()), static_cast<uint32_t>(copy.size())};
    texts.pool.Append(copy.data(), copy.size());
}

void ListRowStore::SetText(int32_t row, int32_t column, const char16_t* text) {
    Column& texts = ColumnFor(column);
    Span& span = texts.spans[static_cast<size_t>(row)];
    if (span.length == 0 && !InPool(texts, text)) {
        const size_t start = texts.pool.Size();
        const size_t length = texts.pool.AppendUntil(text, u'\0');
        if (start + length > kLargestPool) {
            std::abort(); // like the model, the window system assumes memory never runs out
        }
        span = {static_cast<uint32_t>(start), static_cast<uint32_t>(length)};
        return;
    }
    SetText(row, column, std::u16string_view(text));
}

bool ListRowStore::InPool(const Column& column, std::u16string_view text) {
    const char16_t* pool = column.pool.Data();
    return pool != nullptr && text.data() >= pool && text.data() < pool + column.pool.Size();
}

void ListRowStore::CompactIfSparse(Column& column) {
    if (column.unused < kCompactFrom || column.unused * 2 < column.pool.Size()) {
        return;
    }
    PlainArray<char16_t> pool;
    for (size_t row = 0; row < column.spans.Size(); ++row) {
        Span& span = column.spans[row];
        const auto start = static_cast<uint32_t>(pool.Size());
        pool.Append(column.pool.Data() + span.start, span.length);
        span.start = start;
    }
    column.pool = std::move(pool);
    column.unused = 0;
}

size_t ListRowStore::TextBytes() const {
    size_t units = 0;
    for (const Column& column : columns_) {
        units += column.pool.Size() - column.unused;
    }
    return units * sizeof(char16_t);
}

size_t ListRowStore::OverheadBytes() const {
    size_t bytes = states_.CapacityBytes() + columns_.capacity() * sizeof(Column);
    for (const Column& column : columns_) {
        bytes += column.spans.CapacityBytes() + column.pool.CapacityBytes();
    }
    return bytes - TextBytes();
}

} // namespace platform
