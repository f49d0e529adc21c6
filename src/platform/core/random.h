#pragma once
// Seeded random numbers with inclusive ranges. Our own generator and mapping, so a seed
// gives the same sequence with every compiler and standard library.
#include <cstdint>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    // Uniform over lo..hi, both included (hi < lo swaps them).
    int Range(int lo, int hi);
    float Range(float lo, float hi);
    // Uniform in [0, 1].
    float Value();
    std::uint64_t NextU64();

private:
    std::uint64_t _s[4]{};
};

}  // namespace platform
