/*
 * Builds the package by appending at its end and overwriting earlier bytes in place; size_ counts
 * what was appended, and Replace refuses a range that reaches past it.
 */
#include "tools/vkc/package_output.h"

#include <cstring>

bool PackageOutput::Append(std::string_view bytes) {
    size_ += bytes.size();
    if (InMemory()) {
        memory_.append(bytes);
        return true;
    }
    return platform::WriteFile(file_, bytes.data(), bytes.size());
}

bool PackageOutput::Replace(uint64_t offset, std::string_view bytes) {
    if (offset + bytes.size() > size_)
        return false;
    if (InMemory()) {
        std::memcpy(memory_.data() + offset, bytes.data(), bytes.size());
        return true;
    }
    return platform::WriteFileAt(file_, start_ + int64_t(offset), bytes.data(), bytes.size());
}
