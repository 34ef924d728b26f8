/*
 * Registers the hinge with the physics world while it is enabled and reads its angle there, 0
 * without a handle.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/physics/PhysicsWorld.h"

namespace lantern {

float HingeJoint::angle() const {
    return physicsHandle_ ? service<PhysicsWorld>().hingeAngle(*this) : 0.0f;
}

void HingeJoint::onEnabled() {
    service<PhysicsWorld>().add(*this);
}

void HingeJoint::onDisabled() {
    service<PhysicsWorld>().remove(*this);
}

} // namespace lantern
