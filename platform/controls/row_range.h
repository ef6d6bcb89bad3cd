#pragma once
// The rows [first, last) of a list that are in view.

#include <cstdint>

namespace platform {

struct RowRange {
    int32_t first = 0;
    int32_t last = 0;
    int32_t Count() const { return last - first; }
    friend bool operator==(const RowRange&, const RowRange&) = default;
};

} // namespace platform
