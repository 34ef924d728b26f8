#include "engine/physics/BoxCollider.h"

#include "engine/physics/internal/BulletMath.h"

#include <algorithm>
#include <cmath>

namespace lantern {

namespace {
// Bullet rounds a box's edges by its margin; small boxes get a smaller one.
constexpr float kMaxMargin = 0.04f;
} // namespace

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vec3& lossyScale) const {
    if (!checkPositive("size", size_))
        return nullptr;
    const Vec3 half = glm::abs(size_ * lossyScale) * 0.5f;
    if (!isFinite(half) || std::min({half.x, half.y, half.z}) <= 0.0f) {
        reportScale(lossyScale);
        return nullptr;
    }
    auto shape = std::make_unique<btBoxShape>(physics::toBt(half));
    shape->setMargin(std::min(kMaxMargin, 0.25f * std::min({half.x, half.y, half.z})));
    return shape;
}

} // namespace lantern
