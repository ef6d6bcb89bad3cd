#include "platform/system/random.h"

#include <chrono>
#include <cstdint>
#include <random>
#include <unistd.h>

namespace platform {

namespace {

// A 64-bit linear congruential generator; its upper bits are well mixed, so the value is
// taken from there.
constexpr uint64_t StartState = 0x2545F4914F6CDD1Dull;
uint64_t state = StartState;
std::function<int()> substitute;

} // namespace

int Random() {
    if (substitute)
        return substitute();
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((state >> 48) & 0x7FFF);
}

void ResetRandom() {
    state = StartState;
}

void SeedRandom(uint64_t seed) {
    state = seed;
}

uint64_t StartupSeed() {
    uint64_t seed =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    seed ^= static_cast<uint64_t>(getpid()) << 32;
    std::random_device device;
    seed ^= (static_cast<uint64_t>(device()) << 32) ^ device();
    return seed;
}

void SetRandomSource(std::function<int()> source) {
    substitute = std::move(source);
}

} // namespace platform
