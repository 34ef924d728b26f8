#pragma once

#include <cstdint>
#include <random>

namespace lantern {

// The one shared, seedable uniform generator. Same seed, same draws, on every machine: the
// draws are computed from the raw 32-bit engine output, not through the standard distributions
// (whose results differ between library implementations).
class Random {
public:
    explicit Random(std::uint32_t seed = 0x1234abcdu) : engine_(seed) {}

    void seed(std::uint32_t seed) { engine_.seed(seed); }
    // Uniform in [min, max], both ends included. Swapped bounds are accepted.
    float range(float min, float max);
    // Uniform in [min, max): max itself is never drawn; min >= max returns min.
    int range(int min, int max);
    // Uniform in [0, 1], both ends included.
    float value();

private:
    std::mt19937 engine_;
};

} // namespace lantern
