#pragma once
// Colour pairs are few on some terminals: this cache hands out pair numbers 1..capacity for
// (foreground, background) colour numbers and reuses them.

#include <cstdint>
#include <unordered_map>

namespace platform {

class PairCache {
public:
    explicit PairCache(int capacity) : capacity_(capacity < 0 ? 0 : capacity) {}

    struct Result {
        int pair = 0;         // 0: the cache is full and holds no such pair
        bool created = false; // a new pair: the caller defines it on the terminal
    };
    Result Acquire(int fg, int bg);

    // The defined pair whose colours are nearest to fg and bg by the given distance between
    // colour numbers; 0 when the cache is empty. The fallback when the cache is full.
    template <typename Distance>
    int Closest(int fg, int bg, Distance distance) const {
        int best = 0;
        long long bestDistance = 0;
        for (const auto& [key, pair] : pairs_) {
            long long d =
                static_cast<long long>(distance(fg, KeyFg(key))) + distance(bg, KeyBg(key));
            if (best == 0 || d < bestDistance) {
                best = pair;
                bestDistance = d;
            }
        }
        return best;
    }

    // Forgets every pair; the caller redraws everything, since a pair number that is defined
    // again changes every cell that shows it.
    void Reset() { pairs_.clear(); }
    int Size() const { return static_cast<int>(pairs_.size()); }
    int Capacity() const { return capacity_; }

private:
    static uint64_t Key(int fg, int bg) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(fg)) << 32) | static_cast<uint32_t>(bg);
    }
    static int KeyFg(uint64_t key) { return static_cast<int>(static_cast<uint32_t>(key >> 32)); }
    static int KeyBg(uint64_t key) { return static_cast<int>(static_cast<uint32_t>(key)); }

    int capacity_;
    std::unordered_map<uint64_t, int> pairs_;
};

} // namespace platform
