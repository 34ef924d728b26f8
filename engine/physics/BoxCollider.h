/*
 * Keeps a box's full extents and turns them into a Bullet shape on request; setSize reports its
 * change through shapeChanged, while reflection registers fieldsChanged to follow field writes.
 */
#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

class BoxCollider : public Collider {
public:
    const Vec3& size() const { return size_; } // full extents in local units
    void setSize(const Vec3& s) {
        size_ = s;
        shapeChanged();
    }
    // Gives null if a half extent, |size * scale| / 2, is zero or not finite; a mirroring scale of
    // -2 on size 1 still gives 1.
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& lossyScale) const override;

    static void reflect(TypeBuilder<BoxCollider>& t) {
        t.describe("A box-shaped collider; solid, or a trigger volume that reports what enters it.");
        t.afterSet(&BoxCollider::fieldsChanged)
            .field("isTrigger", &BoxCollider::isTrigger_,
                   "true: reports overlaps to the object's behaviours instead of blocking")
            .field("center", &BoxCollider::center_, "centre of the box in local space")
            .field("size", &BoxCollider::size_, "full extents in local units");
    }

private:
    Vec3 size_{1.0f};
};

} // namespace lantern
