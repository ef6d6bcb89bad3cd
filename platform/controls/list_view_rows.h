#pragma once
// The rows of a list view: each row's state and, column by column, where its text lies. A
// column's texts lie end to end in one pool, so a million rows take a few large blocks instead
// of millions of small strings, and filling, refilling and freeing them costs little.

#include "platform/controls/plain_array.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

class ListRowStore {
public:
    ListRowStore();

    int32_t Count() const { return static_cast<int32_t>(states_.Size()); }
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
    // The same with a zero-terminated text: a row being filled takes it straight into the pool
    // while its length is found.
    void SetText(int32_t row, int32_t column, const char16_t* text);

    uint32_t State(int32_t row) const { return states_[static_cast<size_t>(row)]; }
    void SetState(int32_t row, uint32_t state) { states_[static_cast<size_t>(row)] = state; }

    // The bytes of the texts in the rows, and the bytes of storage held beyond them.
    size_t TextBytes() const;
    size_t OverheadBytes() const;

private:
    // Where a text lies in its column's pool, in units.
    struct Span {
        uint32_t start = 0;
        uint32_t length = 0;
    };
    struct Column {
        PlainArray<Span> spans; // one for each row
        PlainArray<char16_t> pool;
        size_t unused = 0; // units of the pool that no row refers to any more
    };

    Column& ColumnFor(int32_t column) {
        return static_cast<size_t>(column) < columns_.size() ? columns_[static_cast<size_t>(column)]
                                                             : AddColumns(column);
    }
    // Adds text columns up to column, each with an empty text in every row.
    Column& AddColumns(int32_t column);
    // Adds a row of state 0 and empty texts before row at.
    void InsertEmpty(int32_t at);
    static bool InPool(const Column& column, std::u16string_view text);
    // Writes the pool anew with only the texts that rows refer to, once most of it is unused.
    static void CompactIfSparse(Column& column);

    PlainArray<uint32_t> states_;
    std::vector<Column> columns_;
};

} // namespace platform
