#pragma once
// The few protobuf fields that the newest deck packages keep their settings in, read straight
// from the wire format.

#include <cstdint>
#include <string_view>

class ProtoReader {
public:
    explicit ProtoReader(std::string_view message) : rest_(message) {}
    // Moves to the next field; false at the end or when the message is damaged.
    bool Next();
    uint32_t Field() const { return field_; }
    bool IsVarint() const { return wireType_ == 0; }
    bool IsBytes() const { return wireType_ == 2; }
    uint64_t Varint() const { return varint_; }
    std::string_view Bytes() const { return bytes_; }
    bool Damaged() const { return damaged_; }

private:
    bool ReadVarint(uint64_t& value);

    std::string_view rest_;
    uint32_t field_ = 0;
    uint32_t wireType_ = 0;
    uint64_t varint_ = 0;
    std::string_view bytes_;
    bool damaged_ = false;
};

// The value of the first varint field number field of message; false when it has none.
bool ProtoVarint(std::string_view message, uint32_t field, uint64_t& value);
// The bytes of the first length-delimited field number field; false when it has none.
bool ProtoBytes(std::string_view message, uint32_t field, std::string_view& value);
