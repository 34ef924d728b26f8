/*
 * Builds a Bullet capsule from the collider's local radius, height and axis and the object's
 * scale, giving null when these yield no usable shape.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/internal/BulletMath.h"

#include <algorithm>
#include <cmath>

namespace lantern {

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vec3& lossyScale) const {
    if (!checkPositive("radius", radius_) || !checkPositive("height", height_))
        return nullptr;
    const int axis = static_cast<int>(direction_);
    // Must come before axis indexes the scale vector.
    if (axis < 0 || axis > 2)
        return nullptr;
    const Vec3 s = glm::abs(lossyScale);
    // The two crosswise axes, found by wrapping: Y (1) gives Z and X. The larger scale wins, so
    // (1, 2, 3) turns radius 0.5 into 1.5.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = radius_ * across;
    const float h = height_ * s[axis];
    // A height scaled to zero passes, as the clamp below makes it a sphere.
    if (!std::isfinite(r) || !std::isfinite(h) || r <= 0.0f) {
        reportScale(lossyScale);
        return nullptr;
    }
    // Bullet's height is the distance between the cap centres; a short capsule is a sphere.
    const float between = std::max(0.0f, h - 2.0f * r);
    switch (direction_) {
    case CapsuleAxis::X:
        return std::make_unique<btCapsuleShapeX>(r, between);
    case CapsuleAxis::Y:
        return std::make_unique<btCapsuleShape>(r, between);
    case CapsuleAxis::Z:
        return std::make_unique<btCapsuleShapeZ>(r, between);
    }
    return nullptr;
}

} // namespace lantern
