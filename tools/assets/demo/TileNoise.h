#pragma once

// Value noise that wraps at a whole period, so textures made from it tile without seams. A hash
// of the lattice point and a seed gives each corner's value; no state, no global generator.

#include <cmath>
#include <cstdint>

namespace lantern::tools {

class TileNoise {
public:
    TileNoise(std::uint32_t seed, int period) : seed_(seed), period_(period) {}

    // 0..1 at (x, y) in lattice cells; smooth between the corners.
    float at(float x, float y) const {
        const float fx = std::floor(x), fy = std::floor(y);
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        const float tx = smooth(x - fx), ty = smooth(y - fy);
        const float top = lerp(corner(ix, iy), corner(ix + 1, iy), tx);
        const float bottom = lerp(corner(ix, iy + 1), corner(ix + 1, iy + 1), tx);
        return lerp(top, bottom, ty);
    }

    // Octaves of `at`, each twice as fine and half as strong; 0..1. The period doubles with the
    // frequency, so every octave still wraps at the picture's edge.
    float fractal(float x, float y, int octaves) const {
        float sum = 0, weight = 0, amplitude = 1;
        for (int i = 0; i < octaves; ++i) {
            const TileNoise octave(seed_ + 977u * static_cast<std::uint32_t>(i), period_ << i);
            sum += amplitude * octave.at(x * static_cast<float>(1 << i), y * static_cast<float>(1 << i));
            weight += amplitude;
            amplitude *= 0.5f;
        }
        return sum / weight;
    }

    // A hash of a whole-number point: 0..1.
    static float hash(std::uint32_t seed, int x, int y) {
        std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(x) * 0x85EBCA77u ^
                          static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        h *= 0x297A2D39u;
        h ^= h >> 15;
        return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
    }

private:
    static float smooth(float t) { return t * t * (3 - 2 * t); }
    static float lerp(float a, float b, float t) { return a + (b - a) * t; }
    float corner(int x, int y) const {
        const int wx = ((x % period_) + period_) % period_, wy = ((y % period_) + period_) % period_;
        return hash(seed_, wx, wy);
    }

    std::uint32_t seed_;
    int period_; // lattice cells across the picture
};

} // namespace lantern::tools
