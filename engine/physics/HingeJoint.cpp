/*
 * Registers the joint with the physics world while it is enabled; the angle reads zero when there
 * is no record.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace lantern {

float HingeJoint::angle() const {
    return physicsHandle_ ? engine().physics().hingeAngle(*this) : 0.0f;
}

void HingeJoint::onEnabled() {
    engine().physics().add(*this);
}

void HingeJoint::onDisabled() {
    engine().physics().remove(*this);
}

} // namespace lantern
