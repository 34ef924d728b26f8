#include "player/render/ui/NineSlice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace lantern {

namespace {

// Screen edges of the three cells along one axis, from its start, border sizes in view pixels
// (shrunk together when they do not fit the length).
std::array<float, 4> cellEdges(float start, float length, float first, float last) {
    if (first + last > length && first + last > 0.0f) {
        const float shrink = length / (first + last);
        first *= shrink;
        last *= shrink;
    }
    return {start, start + first, start + length - last, start + length};
}

// Texel edges of the same cells, in texels.
std::array<float, 4> texelEdges(int from, int size, int first, int last) {
    return {static_cast<float>(from), static_cast<float>(from + first),
            static_cast<float>(from + size - last), static_cast<float>(from + size)};
}

// A cell's texture coordinates along one axis. A cell drawn larger than its texels samples from
// half a texel inside them, so smooth sampling never blends in the texels beyond its edges (the
// next cell's, or another picture's of an atlas); drawn at their size or smaller it samples them
// exactly.
std::pair<float, float> cellCoordinates(float from, float to, float pixels, int textureSize) {
    const float margin = pixels > (to - from) + 0.01f && to - from >= 1.0f ? 0.5f : 0.0f;
    const float scale = 1.0f / static_cast<float>(textureSize);
    return {(from + margin) * scale, (to - margin) * scale};
}

} // namespace

void spriteQuads(const Rect& box, const SpriteFrame& sprite, float borderScale, const Color& color,
                 float fill, std::vector<SpriteQuad>& out) {
    if (!sprite.texture || sprite.textureWidth < 1 || sprite.textureHeight < 1 || !(box.width > 0.0f) ||
        !(box.height > 0.0f))
        return;
    PixelRect r = sprite.rect;
    if (r.width < 1 || r.height < 1)
        r = {0, 0, sprite.textureWidth, sprite.textureHeight};
    // A border larger than its rectangle leaves no centre: it is cut to the rectangle.
    const int left = std::clamp(sprite.border.left, 0, r.width);
    const int right = std::clamp(sprite.border.right, 0, r.width - left);
    const int top = std::clamp(sprite.border.top, 0, r.height);
    const int bottom = std::clamp(sprite.border.bottom, 0, r.height - top);
    const float s = std::isfinite(borderScale) && borderScale > 0.0f ? borderScale : 1.0f;

    const std::array<float, 4> xs =
        cellEdges(box.x, box.width, static_cast<float>(left) * s, static_cast<float>(right) * s);
    const std::array<float, 4> ys =
        cellEdges(box.y, box.height, static_cast<float>(top) * s, static_cast<float>(bottom) * s);
    const std::array<float, 4> us = texelEdges(r.x, r.width, left, right);
    const std::array<float, 4> vs = texelEdges(r.y, r.height, top, bottom);
    const float limit = box.x + box.width * std::clamp(std::isfinite(fill) ? fill : 1.0f, 0.0f, 1.0f);

    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const float x = xs[column];
            float width = xs[column + 1] - x;
            const float height = ys[row + 1] - ys[row];
            if (width <= 0.0f || height <= 0.0f || x >= limit)
                continue;
            auto [u0, u1] = cellCoordinates(us[column], us[column + 1], width, sprite.textureWidth);
            const auto [v0, v1] = cellCoordinates(vs[row], vs[row + 1], height, sprite.textureHeight);
            if (x + width > limit) {
                u1 = u0 + (u1 - u0) * (limit - x) / width;
                width = limit - x;
            }
            out.push_back({x, ys[row], width, height, u0, v0, u1, v1, color, sprite.texture});
        }
}

} // namespace lantern
