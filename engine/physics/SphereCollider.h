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
        t.field("isTrigger", &SphereCollider::isTrigger)
            .field("center", &SphereCollider::center)
            .field("radius", &SphereCollider::radius);
    }
};

} // namespace lantern
