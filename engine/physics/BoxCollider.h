/*
 * Describes a box by its local extents, supplies its collision shape through the base collider's
 * interface, and lists its fields for reflection.
 */
#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

class BoxCollider : public Collider {
public:
    Vec3 size{1.0f}; // full extents in local units

    // Code that assigns size directly skips the shapeChanged call made here.
    void setSize(const Vec3& s) {
        size = s;
        shapeChanged();
    }
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& lossyScale) const override;

    static void reflect(TypeBuilder<BoxCollider>& t) {
        t.field("isTrigger", &BoxCollider::isTrigger)
            .field("center", &BoxCollider::center)
            .field("size", &BoxCollider::size);
    }
};

} // namespace lantern
