#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

class BoxCollider : public Collider {
public:
    Vec3 size{1.0f}; // full extents in local units

    void setSize(const Vec3& s) {
        size = s;
        shapeChanged();
    }
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& lossyScale) const override;

    static void reflect(TypeBuilder<BoxCollider>& t) {
        t.describe("A box-shaped collider; solid, or a trigger volume that reports what enters it.");
        t.field("isTrigger", &BoxCollider::isTrigger,
                "true: reports overlaps to the object's behaviours instead of blocking")
            .field("center", &BoxCollider::center, "centre of the box in local space")
            .field("size", &BoxCollider::size, "full extents in local units");
    }
};

} // namespace lantern
