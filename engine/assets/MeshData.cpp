#include "engine/assets/MeshData.h"

namespace lantern {

Bounds boundsOf(const std::vector<Vec3>& points) {
    if (points.empty())
        return {};
    Bounds box{points.front(), points.front()};
    for (const Vec3& p : points) {
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

Bounds transformBounds(const Bounds& box, const Mat4& transform) {
    // The centre moves by the whole matrix; each half extent spreads over the axes by the absolute
    // values of the linear part, which is the box of the eight moved corners.
    const Vec3 center = Vec3(transform * Vec4(box.center(), 1.0f));
    const Vec3 half = 0.5f * box.size();
    Vec3 extent(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        extent += glm::abs(Vec3(transform[axis])) * half[axis];
    return {center - extent, center + extent};
}

} // namespace lantern
