#include "engine/physics/HingeJoint.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h" // completes the type its connectedBody field reads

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
