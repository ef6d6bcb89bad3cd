#include "tools/vkc/package_table.h"

#include <algorithm>

namespace {

constexpr int MaxDepth = 40; // far deeper than any tree of a file under 4 GiB

uint32_t Big16(const uint8_t* p) {
    return uint32_t(p[0]) << 8 | p[1];
}
uint32_t Big32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// A varint of the file format: up to nine bytes, big-endian, seven bits a byte but eight in the
// ninth. False when it would run past end.
bool Varint(const uint8_t*& p, const uint8_t* end, uint64_t& value) {
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (p >= end)
            return false;
        uint8_t byte = *p++;
        if (i == 8) {
            value = value << 8 | byte;
            return true;
        }
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0)
            return true;
    }
    return true;
}

// The value of a serial type from body; false for a type this scan does not read.
bool Value(uint64_t type, const uint8_t* body, uint64_t length, TableValue& value) {
    value = TableValue{};
    if (type >= 12) {
        value.isInteger = false;
        value.bytes = std::string_view(reinterpret_cast<const char*>(body), size_t(length));
        return true;
    }
    if (type == 8 || type == 9) {
        value.integer = int64_t(type - 8);
        return true;
    }
    if (type == 0) {
        value.isInteger = false; // NULL: no bytes
        return true;
    }
    if (type > 6)
        return false; // a real number or a reserved type
    uint64_t bits = 0;
    for (uint64_t i = 0; i < length; ++i)
        bits = bits << 8 | body[i];
    uint64_t sign = uint64_t(1) << (length * 8 - 1);
    value.integer = length == 8 ? int64_t(bits) : int64_t(bits ^ sign) - int64_t(sign);
    return true;
}

uint64_t BodyLength(uint64_t type) {
    static constexpr uint8_t Lengths[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
    return type >= 12 ? (type - 12) / 2 : Lengths[type];
}

} // namespace

bool TableScan::Open(std::string_view bytes, uint64_t maxRow) {
    if (bytes.size() < 512 || !bytes.starts_with(std::string_view("SQLite format 3\0", 16)))
        return false;
    const auto* header = reinterpret_cast<const uint8_t*>(bytes.data());
    uint32_t size = Big16(header + 16);
    pageSize_ = size == 1 ? 65536 : size;
    if (pageSize_ < 512 || (pageSize_ & (pageSize_ - 1)) != 0 || header[20] > pageSize_ - 480 ||
        Big32(header + 56) != 1) // UTF-8 texts only
        return false;
    usable_ = pageSize_ - header[20];
    maxRow_ = maxRow;
    file_ = bytes;
    pageCount_ = uint32_t(bytes.size() / pageSize_);
    return true;
}

bool TableScan::Spilled(std::string_view bytes) const {
    return !spilled_.empty() && bytes.data() >= spilled_.data() &&
           bytes.data() < spilled_.data() + spilled_.size();
}

bool TableScan::Scan(uint32_t root, const std::vector<int>& columns, const Visit& visit) {
    if (file_.empty())
        return false;
    visit_ = &visit;
    visited_ = 0;
    values_.assign(columns.size(), TableValue{});
    // Which value each column of a row goes to, up to the last one asked for.
    slots_.clear();
    rowidSlots_.clear();
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] < 0) {
            rowidSlots_.push_back(i);
            continue;
        }
        if (size_t(columns[i]) >= slots_.size())
            slots_.resize(size_t(columns[i]) + 1, -1);
        if (slots_[size_t(columns[i])] >= 0)
            return false; // each column once
        slots_[size_t(columns[i])] = int(i);
    }
    return Page(root, 0);
}

bool TableScan::Page(uint32_t page, int depth) {
    // Every page is visited once at most in a sound tree: more visits mean a loop.
    if (page == 0 || page > pageCount_ || depth > MaxDepth || ++visited_ > pageCount_)
        return false;
    const auto* base =
        reinterpret_cast<const uint8_t*>(file_.data()) + size_t(page - 1) * pageSize_;
    const uint8_t* header = page == 1 ? base + 100 : base;
    const uint8_t* end = base + usable_;
    bool leaf = header[0] == 0x0D;
    if (!leaf && header[0] != 0x05)
        return false; // no page of a table's tree
    uint32_t cells = Big16(header + 3);
    const uint8_t* pointers = header + (leaf ? 8 : 12);
    if (pointers + size_t(cells) * 2 > end)
        return false;
    for (uint32_t i = 0; i < cells; ++i) {
        const uint8_t* cell = base + Big16(pointers + 2 * i);
        if (cell < pointers + size_t(cells) * 2 || cell >= end)
            return false;
        if (leaf) {
            if (!Cell(cell, end))
                return false;
        } else if (cell + 4 > end || !Page(Big32(cell), depth + 1)) {
            return false;
        }
    }
    return leaf || Page(Big32(header + 8), depth + 1);
}

bool TableScan::Cell(const uint8_t* cell, const uint8_t* end) {
    uint64_t size = 0, rowid = 0;
    if (!Varint(cell, end, size) || !Varint(cell, end, rowid) || size > file_.size() ||
        size > maxRow_)
        return false;
    // How much of the payload the page holds, as the file format computes it.
    uint64_t most = usable_ - 35;
    uint64_t least = (uint64_t(usable_) - 12) * 32 / 255 - 23;
    uint64_t local = size;
    if (size > most) {
        uint64_t k = least + (size - least) % (usable_ - 4);
        local = k <= most ? k : least;
    }
    const uint8_t* payload = cell;
    if (payload + local + (local < size ? 4 : 0) > end)
        return false;
    if (local < size) {
        spilled_.assign(reinterpret_cast<const char*>(payload), size_t(local));
        uint32_t next = Big32(payload + local);
        uint64_t left = size - local;
        for (uint32_t steps = 0; left > 0; ++steps) {
            if (next == 0 || next > pageCount_ || steps >= pageCount_)
                return false;
            const char* page = file_.data() + size_t(next - 1) * pageSize_;
            uint64_t take = std::min<uint64_t>(left, usable_ - 4);
            spilled_.append(page + 4, size_t(take));
            left -= take;
            next = Big32(reinterpret_cast<const uint8_t*>(page));
        }
        payload = reinterpret_cast<const uint8_t*>(spilled_.data());
    } else {
        spilled_.clear();
    }
    const uint8_t* payloadEnd = payload + size;
    const uint8_t* types = payload;
    uint64_t headerSize = 0;
    if (!Varint(types, payloadEnd, headerSize) || headerSize > size ||
        headerSize < uint64_t(types - payload))
        return false;
    const uint8_t* typesEnd = payload + headerSize;
    const uint8_t* body = typesEnd;
    for (size_t slot : rowidSlots_)
        values_[slot].integer = int64_t(rowid);
    for (int slot : slots_) {
        uint64_t type = 0;
        if (types < typesEnd && *types < 0x80)
            type = *types++;
        else if (types >= typesEnd || !Varint(types, typesEnd, type))
            return false; // fewer columns than asked for: SQLite knows their defaults
        if (type == 10 || type == 11)
            return false;
        uint64_t length = BodyLength(type);
        if (length > uint64_t(payloadEnd - body))
            return false;
        if (slot >= 0 && !Value(type, body, length, values_[size_t(slot)]))
            return false;
        body += length;
    }
    return (*visit_)(int64_t(rowid), values_);
}
