/*
 * Expands one seed into four words of state and maps the 64-bit numbers drawn from it to integer
 * or float ranges. Every draw advances the same state, so call order matters as much as the seed.
 */
#include "platform/core/random.h"

#include <utility>

namespace platform {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

// Seed 0 works too: the four words all differ, so the state can't be all zero, where the generator
// would stick.
void Random::Seed(std::uint64_t seed) {
    for (auto& s : _s) s = SplitMix(seed);
}

std::uint64_t Random::NextU64() {  // xoshiro256**
    std::uint64_t result = Rotl(_s[1] * 5, 7) * 9;
    std::uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 45);
    return result;
}

int Random::Range(int lo, int hi) {
    if (hi < lo) std::swap(lo, hi);
    // For 1..6, span is 6 and limit is 2^64 - 4, a multiple of 6; the top four values are redrawn.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    // Rejection keeps the draw uniform.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do r = NextU64(); while (r >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(r % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

}  // namespace platform
