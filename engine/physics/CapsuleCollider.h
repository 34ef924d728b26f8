/*
 * Describes a capsule by radius, full height and local axis, and registers these with the trigger
 * flag and centre for reflection. The setters store their value unchecked and then call
 * shapeChanged; makeShape does the checking and returns null for values it cannot use.
 */
#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"

#include <array>
#include <string_view>

namespace lantern {

// The values double as indices: makeShape casts them to pick the lengthwise component of the
// scale, so X, Y and Z must stay 0, 1 and 2.
enum class CapsuleAxis { X, Y, Z };
template <> struct EnumNames<CapsuleAxis> {
    static constexpr std::string_view typeName = "capsule axis";
    // Kept in enumerator order, so names[1] belongs to CapsuleAxis::Y.
    static constexpr std::array<std::string_view, 3> names{"X", "Y", "Z"};
};

// A capsule along one local axis; height is the full length including both caps, and a height
// below twice the radius makes it a sphere.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        shapeChanged();
    }
    float height() const { return height_; }
    void setHeight(float h) {
        height_ = h;
        shapeChanged();
    }
    CapsuleAxis direction() const { return direction_; }
    void setDirection(CapsuleAxis axis) {
        direction_ = axis;
        shapeChanged();
    }
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& lossyScale) const override;

    static void reflect(TypeBuilder<CapsuleCollider>& t) {
        t.describe("A capsule-shaped collider along one local axis; solid, or a trigger volume.");
        t.afterSet(&CapsuleCollider::fieldsChanged)
            .field("isTrigger", &CapsuleCollider::isTrigger_, "true: reports overlaps instead of blocking")
            .field("center", &CapsuleCollider::center_, "centre in local space")
            .field("radius", &CapsuleCollider::radius_, "local units")
            .field("height", &CapsuleCollider::height_,
                   "full length with both caps, local units; below twice the radius it is a sphere")
            .field("direction", &CapsuleCollider::direction_, "the local axis the capsule runs along");
    }

private:
    float radius_ = 0.5f;
    // With radius 0.5 the caps take 1.0 of this, leaving 1.0 between their centres at unit scale.
    float height_ = 2.0f;
    CapsuleAxis direction_ = CapsuleAxis::Y;
};

} // namespace lantern
