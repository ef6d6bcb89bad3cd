#pragma once
// The rows of one table of an SQLite file in memory, read straight from its pages in the order
// of their rowids: a fast path for the two large tables of a deck package. It reads only what
// it can read without doubt: any page, cell or record it does not understand ends the scan with
// false, and the caller asks SQLite instead, which reads everything and names any damage.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One value of a row: an integer, or the bytes of a text or blob (NULL is no integer and has no
// bytes). Real numbers end the scan: no column read here holds them.
struct TableValue {
    int64_t integer = 0;
    std::string_view bytes;
    bool isInteger = true;
};

class TableScan {
public:
    // bytes: the whole database file; no row of more than maxRow bytes is read (SQLite is left
    // to refuse it). False when its header is not one this scan reads (a text encoding other
    // than UTF-8, say).
    bool Open(std::string_view bytes, uint64_t maxRow);

    using Visit = std::function<bool(int64_t rowid, const std::vector<TableValue>& values)>;
    // Calls visit for each row of the table whose root page is root, with the values of the
    // columns asked for (each once), by their place in the table. A value's bytes point into the
    // file or, for a row that goes on in overflow pages (see Spilled), into storage of this scan
    // that holds during the call only. False, after some rows perhaps, when a page or record is not
    // as a sound file has it, or when visit returns false.
    bool Scan(uint32_t root, const std::vector<int>& columns, const Visit& visit);
    // Whether the bytes are the scan's own rather than the file's.
    bool Spilled(std::string_view bytes) const;

private:
    bool Page(uint32_t page, int depth);
    bool Cell(const uint8_t* cell, const uint8_t* end);

    std::string_view file_;
    uint32_t pageSize_ = 0;
    uint32_t usable_ = 0;
    uint32_t pageCount_ = 0;
    uint64_t maxRow_ = 0;
    uint32_t visited_ = 0;
    std::vector<int> slots_;         // for each column up to the last asked for: its value, or -1
    std::vector<size_t> rowidSlots_; // the values that are the rowid
    const Visit* visit_ = nullptr;
    std::vector<TableValue> values_;
    std::string spilled_; // a payload that goes on in overflow pages, put together
};
