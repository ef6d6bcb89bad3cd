#include "platform/frontends/terminal/pair_cache.h"

namespace platform {

PairCache::Result PairCache::Acquire(int fg, int bg) {
    uint64_t key = Key(fg, bg);
    auto found = pairs_.find(key);
    if (found != pairs_.end())
        return {found->second, false};
    if (Size() >= capacity_)
        return {};
    // Pairs are handed out in order, and only a reset takes them back, so the next free
    // number is always the count plus one.
    int pair = Size() + 1;
    pairs_.emplace(key, pair);
    return {pair, true};
}

} // namespace platform
