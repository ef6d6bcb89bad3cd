/*
 * Walks a protobuf message field by field without copying: each Next takes one field off rest_,
 * and the accessors describe that field until the next call. Damage ends the walk for good.
 * ProtoVarint and ProtoBytes run a reader of their own up to the first match, so damage after it
 * goes unnoticed.
 */
#include "tools/vkc/package_protobuf.h"

bool ProtoReader::ReadVarint(uint64_t& value) {
    value = 0;
    // The low seven bits come first: AC 02 gives 0x2C + (2 << 7) = 300. Ten bytes are the most
    // that are read.
    for (int shift = 0; shift < 64; shift += 7) {
        if (rest_.empty())
            return false;
        auto byte = uint8_t(rest_.front());
        rest_.remove_prefix(1);
        value |= uint64_t(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return true;
    }
    return false;
}

bool ProtoReader::Next() {
    if (rest_.empty() || damaged_)
        return false;
    uint64_t key = 0;
    if (!ReadVarint(key)) {
        damaged_ = true;
        return false;
    }
    // A key of 0x12 means field 2 with wire type 2.
    field_ = uint32_t(key >> 3);
    wireType_ = uint32_t(key & 7);
    bytes_ = {};
    varint_ = 0;
    size_t skip = 0;
    switch (wireType_) {
    case 0:
        if (!ReadVarint(varint_)) {
            damaged_ = true;
            return false;
        }
        return true;
    // Fixed-width fields are stepped over without a value, so that the fields after them can still
    // be read.
    case 1:
        skip = 8;
        break;
    case 5:
        skip = 4;
        break;
    case 2: {
        uint64_t length = 0;
        if (!ReadVarint(length) || length > rest_.size()) {
            damaged_ = true;
            return false;
        }
        bytes_ = rest_.substr(0, size_t(length));
        rest_.remove_prefix(size_t(length));
        return true;
    }
    default:
        damaged_ = true;
        return false;
    }
    if (skip > rest_.size()) {
        damaged_ = true;
        return false;
    }
    rest_.remove_prefix(skip);
    return true;
}

bool ProtoVarint(std::string_view message, uint32_t field, uint64_t& value) {
    ProtoReader reader(message);
    while (reader.Next()) {
        if (reader.Field() == field && reader.IsVarint()) {
            value = reader.Varint();
            return true;
        }
    }
    return false;
}

bool ProtoBytes(std::string_view message, uint32_t field, std::string_view& value) {
    ProtoReader reader(message);
    while (reader.Next()) {
        if (reader.Field() == field && reader.IsBytes()) {
            value = reader.Bytes();
            return true;
        }
    }
    return false;
}
