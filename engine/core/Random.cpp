#include "engine/core/Random.h"

namespace lantern {

float Random::value() {
    // 2^32 - 1 steps so that both 0 and 1 can come out.
    return static_cast<float>(static_cast<double>(engine_()) / 4294967295.0);
}

float Random::range(float min, float max) {
    return static_cast<float>(min + (static_cast<double>(max) - min) *
                                        (static_cast<double>(engine_()) / 4294967295.0));
}

int Random::range(int min, int max) {
    if (min >= max)
        return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift maps 32 bits onto [0, span) without a modulo bias worth caring about here.
    const std::uint64_t draw = (static_cast<std::uint64_t>(engine_()) * span) >> 32;
    return static_cast<int>(min + static_cast<std::int64_t>(draw));
}

} // namespace lantern
