#pragma once
// Where an exported package goes as it is made: a file that takes writes at places of their own
// (the target's new content, or standard output when that is a file), or memory when it does not
// (a pipe), written out once complete. Its start is written last: the database's first page and
// the header before it are only known at the end.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system/file.h"

class PackageOutput {
public:
    // The package goes into file from start, or into memory for InvalidFile.
    PackageOutput(platform::FileHandle file, int64_t start) : file_(file), start_(start) {}

    bool InMemory() const { return file_ == platform::InvalidFile; }
    // The bytes so far.
    uint64_t Size() const { return size_; }
    // After what there is.
    bool Append(std::string_view bytes);
    // Over bytes already appended, at offset from the package's start.
    bool Replace(uint64_t offset, std::string_view bytes);
    // The package made in memory.
    const std::string& Memory() const { return memory_; }

private:
    platform::FileHandle file_;
    int64_t start_;
    uint64_t size_ = 0;
    std::string memory_;
};
