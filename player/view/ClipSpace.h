#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace lantern {

// A vertex after the camera's projection, before the divide by w, with the colour it was lit to.
struct ClipVertex {
    Vec4 position{0.0f};
    Color color{0.0f};
};

// Clips a convex polygon in clip space to what the camera can draw: in front of the near plane,
// before the far plane, and inside a guard band some screens wide at the sides (a rasteriser on
// whole pixels must not meet coordinates of millions of pixels). Everything kept has w > 0, so the
// divide never turns a point behind the camera into one on screen. Colours are interpolated along
// the cut edges. Fewer than three vertices come back when nothing is left.
std::vector<ClipVertex> clipPolygon(const std::vector<ClipVertex>& polygon);

// A clipped vertex on screen: pixels from the top left, y down.
Vec2 clipToPixels(const Vec4& clip, int width, int height);

} // namespace lantern
