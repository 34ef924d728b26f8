#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

class SphereCollider : public Collider {
public:
    float radius = 0.5f; // local units; scaled by the largest axis of the lossy scale

    void setRadius(float r) {
        radius = r;
        shapeChanged();
    }
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& lossyScale) const override;

    static void reflect(TypeBuilder<SphereCollider>& t) {
        t.describe("A sphere-shaped collider; solid, or a trigger volume.");
        t.field("isTrigger", &SphereCollider::isTrigger, "true: reports overlaps instead of blocking")
            .field("center", &SphereCollider::center, "centre in local space")
            .field("radius", &SphereCollider::radius,
                   "local units, scaled by the largest axis of the object's scale");
    }
};

} // namespace lantern
