/*
 * Makes the Bullet sphere for a collider from its local radius and the object's scale, or returns
 * null when the two give no usable size.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/internal/BulletMath.h"

#include <algorithm>
#include <cmath>

namespace lantern {

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vec3& lossyScale) const {
    if (!checkPositive("radius", radius_))
        return nullptr;
    const Vec3 s = glm::abs(lossyScale);
    // The sign of a mirrored axis is dropped: radius 0.5 under scale (1, -3, 2) gives 1.5.
    const float r = radius_ * std::max({s.x, s.y, s.z});
    if (!std::isfinite(r) || r <= 0.0f) {
        reportScale(lossyScale);
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

} // namespace lantern
