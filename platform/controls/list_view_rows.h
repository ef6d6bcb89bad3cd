#pragma once
// The rows of a list view: each row's state and where its texts lie. All texts lie end to end in
// one pool, a row's texts side by side in column order, so a row's places are where its first
// text starts and where each of its texts ends: 16 bytes a row for three columns. A million rows
// take a few large blocks instead of millions of small strings, and filling, refilling and
// freeing them costs little.

#include "platform/controls/plain_array.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// Appends a zero-terminated text to the pool and returns the pool's new size. The fast way reads
// 32 units a step where the processor has the instructions (never into the next page, which
// might not be readable); the plain way a unit at a time, and the fast one is the plain one
// elsewhere. The store fills with the fast way; both are named so one table runs through both.
size_t AppendTextPlain(PlainArray<char16_t>& pool, const char16_t* text);
size_t AppendTextFast(PlainArray<char16_t>& pool, const char16_t* text);

class ListRowStore {
public:
    int32_t Count() const { return count_; }
    // Inserts a row of state 0 before row at (at most Count()), with label in column 0 and
    // no text in the others.
    void Insert(int32_t at, std::u16string_view label);
    // The same with a zero-terminated label, read once.
    void Insert(int32_t at, const char16_t* label);
    void Erase(int32_t row);
    // Drops every row; the storage stays for the next fill.
    void Clear();

    // Valid until the next change of the store.
    std::u16string_view Text(int32_t row, int32_t column) const;
    void SetText(int32_t row, int32_t column, std::u16string_view text);
    // The same with a zero-terminated text: the last row being filled takes it straight into the
    // pool while its length is found.
    void SetText(int32_t row, int32_t column, const char16_t* text);

    uint32_t State(int32_t row) const {
        return states_.Size() == 0 ? 0 : states_[static_cast<size_t>(row)];
    }
    void SetState(int32_t row, uint32_t state);

    // The bytes of the texts in the rows, and the bytes of storage held beyond them.
    size_t TextBytes() const;
    size_t OverheadBytes() const;

private:
    // Row row's places: [0] where its first text starts, [c + 1] where the text of column c ends
    // (and the next one starts).
    uint32_t* Places(int32_t row) { return places_.Data() + static_cast<size_t>(row) * stride_; }
    const uint32_t* Places(int32_t row) const {
        return places_.Data() + static_cast<size_t>(row) * stride_;
    }
    int32_t Columns() const { return static_cast<int32_t>(stride_ - 1); }
    // Gives every row text columns up to column, empty in the rows there are.
    void AddColumns(int32_t column);
    // Inserts a row of state 0 whose texts start (empty) at the end of the pool; returns its
    // places.
    uint32_t* InsertRow(int32_t at);
    // Writes row's texts anew with text in column: in place when they end the pool or the new
    // text is not longer, otherwise at the end of the pool. text must not lie in the pool.
    void Replace(int32_t row, int32_t column, std::u16string_view text);
    bool InPool(const char16_t* text) const {
        const char16_t* pool = pool_.Data();
        return pool != nullptr && text >= pool && text < pool + pool_.Size();
    }
    // Writes the pool anew with only the texts that rows refer to, once most of it is unused.
    void CompactIfSparse();

    PlainArray<uint32_t> places_; // stride_ for each row
    size_t stride_ = 2;           // the text columns and 1
    int32_t count_ = 0;
    PlainArray<char16_t> pool_;
    size_t unused_ = 0; // units of the pool that no row refers to any more
    // Empty while every row's state is 0, which keeps the fill from writing them.
    PlainArray<uint32_t> states_;
};

} // namespace platform
