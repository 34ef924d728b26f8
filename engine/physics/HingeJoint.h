#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h" // the connectedBody field's reader needs the whole type
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Hinges the Rigidbody on this object to a connected body, or to the world when none is set: a
// door swings on it. Anchor and axis are in the object's local space; limits in degrees about
// the axis, measured from the pose at the moment the joint was made.
class HingeJoint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0.0f};
    Vec3 axis{0.0f, 1.0f, 0.0f};
    bool useLimits = false;
    float minAngle = -90.0f;
    float maxAngle = 90.0f;

    // The current angle about the axis, in degrees from the starting pose.
    float angle() const;

    void onEnabled() override;
    void onDisabled() override;

    static void reflect(TypeBuilder<HingeJoint>& t) {
        t.describe("Hinges this object's body to another body, or to the world: a swinging door.");
        t.field("connectedBody", &HingeJoint::connectedBody, "the body hinged to; null: the world")
            .field("anchor", &HingeJoint::anchor, "hinge point in local space")
            .field("axis", &HingeJoint::axis, "hinge axis in local space")
            .field("useLimits", &HingeJoint::useLimits, "true: the swing stays within minAngle..maxAngle")
            .field("minAngle", &HingeJoint::minAngle,
                   "lowest angle, degrees from the pose when the hinge was made")
            .field("maxAngle", &HingeJoint::maxAngle,
                   "highest angle, degrees from the pose when the hinge was made");
    }

private:
    friend class PhysicsWorld;
    void* physicsHandle_ = nullptr; // owned by PhysicsWorld
};

} // namespace lantern
