#include "player/view/ClipSpace.h"

#include <array>

namespace lantern {

namespace {

// Half-widths of the guard band, in multiples of the screen's half-width (and half-height).
constexpr float kGuardBand = 4.0f;
// The smallest w kept in front of the near plane, so that a custom projection with no depth range
// still never divides by zero.
constexpr float kSmallestW = 1e-5f;

// Signed distances to the clipping planes; a vertex is kept where the distance is >= 0.
using PlaneDistance = float (*)(const Vec4&);
constexpr std::array<PlaneDistance, 7> kPlanes{
    [](const Vec4& p) { return p.z + p.w; },              // near: depth -1 at the near plane
    [](const Vec4& p) { return p.w - p.z; },              // far
    [](const Vec4& p) { return p.w - kSmallestW; },       // strictly in front
    [](const Vec4& p) { return kGuardBand * p.w - p.x; }, // guard band, right
    [](const Vec4& p) { return kGuardBand * p.w + p.x; }, // left
    [](const Vec4& p) { return kGuardBand * p.w - p.y; }, // top
    [](const Vec4& p) { return kGuardBand * p.w + p.y; }, // bottom
};

ClipVertex lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    return {a.position + (b.position - a.position) * t, a.color + (b.color - a.color) * t};
}

// One Sutherland-Hodgman pass.
std::vector<ClipVertex> clipAgainst(const std::vector<ClipVertex>& in, PlaneDistance distance) {
    std::vector<ClipVertex> out;
    out.reserve(in.size() + 2);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % in.size()];
        const float da = distance(a.position);
        const float db = distance(b.position);
        if (da >= 0.0f)
            out.push_back(a);
        if ((da >= 0.0f) != (db >= 0.0f))
            out.push_back(lerp(a, b, da / (da - db)));
    }
    return out;
}

bool finite(const Vec4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

} // namespace

std::vector<ClipVertex> clipPolygon(const std::vector<ClipVertex>& polygon) {
    for (const ClipVertex& v : polygon)
        if (!finite(v.position))
            return {};
    std::vector<ClipVertex> kept = polygon;
    for (PlaneDistance plane : kPlanes) {
        if (kept.size() < 3)
            return {};
        kept = clipAgainst(kept, plane);
    }
    return kept.size() < 3 ? std::vector<ClipVertex>{} : kept;
}

Vec2 clipToPixels(const Vec4& clip, int width, int height) {
    const float x = clip.x / clip.w;
    const float y = clip.y / clip.w;
    return {(x + 1.0f) * 0.5f * static_cast<float>(width), (1.0f - y) * 0.5f * static_cast<float>(height)};
}

} // namespace lantern
