// Tiling textures of floors, walls and props. Each is a pure function of the pixel's place, built
// from TileNoise whose period divides the picture, so the left edge meets the right and the top
// the bottom. Sizes are powers of two (128 or 256 px), as mobile GPUs mip-map them best.

#include "tools/assets/demo/DemoAssets.h"
#include "tools/assets/demo/Raster.h"
#include "tools/assets/demo/TileNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lantern::tools {

namespace {

constexpr float kPi = 3.14159265f;

Rgba shadeBetween(const Rgba& dark, const Rgba& light, float t) {
    return mix(dark, light, std::clamp(t, 0.0f, 1.0f));
}

// Flagstones: a grid of slightly uneven slabs with dark mortar, each slab its own shade.
std::string stone() {
    const int size = 256, cells = 4;
    const TileNoise grain(11, 16), slabs(12, 4);
    Raster r(size, size);
    r.shadeAll([&](float x, float y) {
        const float cell = static_cast<float>(size) / cells;
        const int row = static_cast<int>(y / cell);
        const float shift = row % 2 ? cell / 2 : 0; // bond pattern: odd rows half a slab over
        const float sx = std::fmod(x + shift, static_cast<float>(size));
        const float u = std::fmod(sx, cell), v = std::fmod(y, cell);
        const float edge = std::min({u, v, cell - u, cell - v});
        const int column = static_cast<int>(sx / cell);
        const float own = TileNoise::hash(13, column, row);
        const float g = grain.fractal(x / size * 16, y / size * 16, 3);
        Rgba c = shadeBetween({0.30f, 0.29f, 0.27f, 1}, {0.58f, 0.56f, 0.52f, 1},
                              0.35f + 0.4f * own + 0.5f * (g - 0.5f));
        if (edge < 1.2f + 1.5f * slabs.at(x / size * 4, y / size * 4))
            c = {0.16f, 0.15f, 0.14f, 1};
        return c;
    });
    return r.png();
}

// Two materials, each shaded by fine grain, the upper one laid over the lower in patches of
// coarse noise (where the patch value passes `threshold`): moss on soil, rust on steel.
struct Patches {
    std::uint32_t seed;
    int cells;       // coarse lattice cells across the 256-px picture
    int octaves;     // of the patches' noise
    int grainCells;  // fine lattice cells across it
    Rgba under[2];   // darkest and lightest of the lower material
    Rgba over[2];    // and of the upper one
    float threshold; // 0..1
};

std::string patches(const Patches& p) {
    const int size = 256;
    const TileNoise coarse(p.seed, p.cells), grain(p.seed + 1, p.grainCells);
    const float c = static_cast<float>(p.cells), f = static_cast<float>(p.grainCells);
    Raster r(size, size);
    r.shadeAll([&](float x, float y) {
        const float patch = coarse.fractal(x / size * c, y / size * c, p.octaves);
        const float g = grain.at(x / size * f, y / size * f);
        return mix(shadeBetween(p.under[0], p.under[1], g), shadeBetween(p.over[0], p.over[1], g),
                   std::clamp((patch - p.threshold) * 3.0f, 0.0f, 1.0f));
    });
    return r.png();
}

std::string moss() {
    return patches({21,
                    8,
                    3,
                    64,
                    {{0.30f, 0.24f, 0.16f, 1}, {0.44f, 0.36f, 0.24f, 1}},
                    {{0.22f, 0.40f, 0.14f, 1}, {0.40f, 0.60f, 0.24f, 1}},
                    0.40f});
}

std::string rust() {
    return patches({31,
                    8,
                    4,
                    128,
                    {{0.35f, 0.36f, 0.38f, 1}, {0.52f, 0.53f, 0.55f, 1}},
                    {{0.35f, 0.15f, 0.05f, 1}, {0.70f, 0.36f, 0.12f, 1}},
                    0.35f});
}

// Wooden planks running across, with grain lines and dark gaps between boards.
std::string wood() {
    const int size = 128, boards = 4;
    const TileNoise grain(41, 4);
    Raster r(size, size);
    r.shadeAll([&](float x, float y) {
        const float board = static_cast<float>(size) / boards;
        const int which = static_cast<int>(y / board);
        const float v = std::fmod(y, board);
        const float g = grain.fractal(x / size * 4, y / size * 4 * 8, 2);
        const float lines = 0.5f + 0.5f * std::sin((y * 0.9f + g * 12.0f) * kPi / 4);
        const float own = TileNoise::hash(43, which, 0);
        Rgba c = shadeBetween({0.36f, 0.22f, 0.11f, 1}, {0.62f, 0.42f, 0.22f, 1},
                              0.3f + 0.4f * own + 0.3f * lines);
        if (v < 2.0f)
            c = {0.15f, 0.09f, 0.05f, 1};
        return c;
    });
    return r.png();
}

// Red bricks in running bond with light mortar.
std::string brick() {
    const int size = 256, rows = 8, columns = 4;
    const TileNoise grain(51, 32);
    Raster r(size, size);
    r.shadeAll([&](float x, float y) {
        const float h = static_cast<float>(size) / rows, w = static_cast<float>(size) / columns;
        const int row = static_cast<int>(y / h);
        const float sx = std::fmod(x + (row % 2 ? w / 2 : 0), static_cast<float>(size));
        const float u = std::fmod(sx, w), v = std::fmod(y, h);
        const float own = TileNoise::hash(53, static_cast<int>(sx / w), row);
        const float g = grain.at(x / size * 32, y / size * 32);
        if (u < 3.0f || v < 3.0f)
            return shadeBetween({0.55f, 0.52f, 0.47f, 1}, {0.70f, 0.67f, 0.60f, 1}, g);
        return shadeBetween({0.40f, 0.14f, 0.09f, 1}, {0.66f, 0.30f, 0.20f, 1},
                            0.25f + 0.5f * own + 0.3f * g);
    });
    return r.png();
}

// Short grass: many small blades of varied green.
std::string grass() {
    const int size = 256;
    const TileNoise patches(61, 4), blades(62, 128);
    Raster r(size, size);
    r.shadeAll([&](float x, float y) {
        const float p = patches.fractal(x / size * 4, y / size * 4, 3);
        const float b = blades.at(x / size * 128, y / size * 32);
        return shadeBetween({0.12f, 0.26f, 0.08f, 1}, {0.40f, 0.62f, 0.20f, 1},
                            0.2f + 0.5f * b + 0.4f * (p - 0.5f));
    });
    return r.png();
}

// Brushed metal with a few rivets: panels of the car, the keypad and the lamp post.
std::string metal() {
    const int size = 128;
    const TileNoise brush(71, 128);
    Raster r(size, size);
    r.shadeAll([&](float x, float y) {
        const float b = brush.at(x / size * 4, y / size * 128);
        return shadeBetween({0.50f, 0.52f, 0.56f, 1}, {0.70f, 0.72f, 0.76f, 1}, b);
    });
    for (float cx : {8.0f, 120.0f})
        for (float cy : {8.0f, 120.0f}) {
            r.fillCircle(cx, cy, 4.0f, {0.30f, 0.31f, 0.34f, 1});
            r.fillCircle(cx - 1, cy - 1, 2.0f, {0.85f, 0.86f, 0.90f, 1});
        }
    return r.png();
}

// Cave rock: dark, cracked and uneven, for the cellar and cave walls.
std::string rock() {
    const int size = 256;
    const TileNoise lumps(81, 8), cracks(82, 16);
    Raster r(size, size);
    r.shadeAll([&](float x, float y) {
        const float l = lumps.fractal(x / size * 8, y / size * 8, 4);
        const float c = cracks.fractal(x / size * 16, y / size * 16, 2);
        Rgba colour = shadeBetween({0.30f, 0.28f, 0.27f, 1}, {0.62f, 0.58f, 0.54f, 1}, l * 1.3f - 0.15f);
        if (std::abs(c - 0.5f) < 0.008f)
            colour = scaled(colour, 0.45f);
        return colour;
    });
    return r.png();
}

// Glowing tiles of the teleport pads and the crystal: a cyan grid on deep blue.
std::string glow() {
    const int size = 128, cells = 4;
    Raster r(size, size);
    r.shadeAll([&](float x, float y) {
        const float cell = static_cast<float>(size) / cells;
        const float u = std::fmod(x, cell), v = std::fmod(y, cell);
        const float edge = std::min({u, v, cell - u, cell - v});
        const float t = std::exp(-edge / 3.0f);
        return mix(Rgba{0.05f, 0.10f, 0.30f, 1}, Rgba{0.40f, 0.95f, 1.0f, 1}, t);
    });
    return r.png();
}

} // namespace

void addTextures(Files& files) {
    files["textures/stone.png"] = stone();
    files["textures/moss.png"] = moss();
    files["textures/rust.png"] = rust();
    files["textures/wood.png"] = wood();
    files["textures/brick.png"] = brick();
    files["textures/grass.png"] = grass();
    files["textures/metal.png"] = metal();
    files["textures/rock.png"] = rock();
    files["textures/glow.png"] = glow();
}

} // namespace lantern::tools
