/*
 * Holds a local radius and has makeShape turn it into a Bullet sphere on demand. Changes reach the
 * base class by two routes: the setter calls shapeChanged, while edits through reflection end in
 * fieldsChanged.
 */
#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; } // local units; scaled by the lossy scale's largest axis
    // Stored unchecked: a zero, negative or NaN radius is accepted here and makes makeShape return
    // null.
    void setRadius(float r) {
        radius_ = r;
        shapeChanged();
    }
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& lossyScale) const override;

    static void reflect(TypeBuilder<SphereCollider>& t) {
        t.describe("A sphere-shaped collider; solid, or a trigger volume.");
        t.afterSet(&SphereCollider::fieldsChanged)
            .field("isTrigger", &SphereCollider::isTrigger_, "true: reports overlaps instead of blocking")
            .field("center", &SphereCollider::center_, "centre in local space")
            .field("radius", &SphereCollider::radius_,
                   "local units, scaled by the largest axis of the object's scale");
    }

private:
    float radius_ = 0.5f;
};

} // namespace lantern
