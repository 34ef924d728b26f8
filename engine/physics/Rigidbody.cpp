/*
 * Forwards the body's calls to the physics world while it has a handle there. Without one, linear
 * velocity changes gather in pendingVelocityChange_, which velocity() then returns, while angular
 * velocity reads zero and setting it has no effect. Field setters store the value and then mark
 * the body as changed.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace lantern {

// Velocities and forces share one key, so a bad force after a bad velocity is refused without a
// second warning.
bool Rigidbody::acceptsInput(const char* what, const Vec3& value) {
    if (isFinite(value))
        return true;
    if (reported_.first("input"))
        log().warning("Rigidbody on '{}': {} was given ({}, {}, {}); it is ignored.", gameObject().path(),
                      what, value.x, value.y, value.z);
    return false;
}

Vec3 Rigidbody::velocity() const {
    return physicsHandle_ ? service<PhysicsWorld>().velocity(*this) : pendingVelocityChange_;
}

// Outside the world this replaces the pending value, whereas addForce adds to it.
void Rigidbody::setVelocity(const Vec3& v) {
    if (physicsHandle_)
        service<PhysicsWorld>().setVelocity(*this, v);
    else if (acceptsInput("a velocity", v))
        pendingVelocityChange_ = v;
}

Vec3 Rigidbody::angularVelocity() const {
    return physicsHandle_ ? service<PhysicsWorld>().angularVelocity(*this) : Vec3(0.0f);
}

void Rigidbody::setAngularVelocity(const Vec3& v) {
    if (physicsHandle_)
        service<PhysicsWorld>().setAngularVelocity(*this, v);
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (physicsHandle_) {
        service<PhysicsWorld>().addForce(*this, force, static_cast<int>(mode));
        return;
    }
    // Out of the world only instant changes are kept; a force needs a step to act through.
    if (!acceptsInput("a force", force))
        return;
    // An impulse of 10 on a mass of 4 adds 2.5 units per second. Force and Acceleration match
    // neither branch and are dropped.
    if (mode == ForceMode::Impulse)
        pendingVelocityChange_ += force / effectiveMass();
    else if (mode == ForceMode::VelocityChange)
        pendingVelocityChange_ += force;
}

// The result is above zero and finite, so addForce can divide by it; mass_ and mass() keep the
// invalid value.
float Rigidbody::effectiveMass() const {
    return std::isfinite(mass_) && mass_ > 0.0f ? mass_ : 1.0f;
}

void Rigidbody::fieldsChanged() {
    if (physicsHandle_)
        service<PhysicsWorld>().changed(*this);
}

void Rigidbody::setMass(float kilograms) {
    mass_ = kilograms;
    fieldsChanged();
}

void Rigidbody::setDrag(float perSecond) {
    drag_ = perSecond;
    fieldsChanged();
}

void Rigidbody::setAngularDrag(float perSecond) {
    angularDrag_ = perSecond;
    fieldsChanged();
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    fieldsChanged();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    fieldsChanged();
}

void Rigidbody::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    fieldsChanged();
}

void Rigidbody::onEnabled() {
    service<PhysicsWorld>().add(*this);
}

void Rigidbody::onDisabled() {
    service<PhysicsWorld>().remove(*this);
}

} // namespace lantern
