/*
 * Keeps a collider registered with the physics world while it is enabled and passes its field
 * changes on. Setters store the value first, then fieldsChanged marks the world's record, if there
 * is one, for the next step. The check and report helpers turn a bad size or scale into a logged
 * problem.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsRecords.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"

#include <cmath>

#include <fmt/format.h>

namespace lantern {

// A record that is already attached answers directly, and a null body there means static.
// Otherwise the walk goes from this object up to the root and skips bodies that are not live, so a
// disabled one on the object gives way to its parent's.
Rigidbody* Collider::attachedRigidbody() const {
    if (const auto* rec = static_cast<const physics::ColliderRec*>(physicsHandle_); rec && !rec->needsAttach)
        return rec->body ? rec->body->component : nullptr;
    // Not placed in the world (yet): the body it would belong to.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->live())
                return body;
    return nullptr;
}

// Reads the transform as it stands now, which can be ahead of the pose last synced to Bullet.
Vec3 Collider::worldCenter() const {
    return transform().transformPoint(center_);
}

void Collider::setIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    fieldsChanged();
}

void Collider::setCenter(const Vec3& local) {
    center_ = local;
    fieldsChanged();
}

void Collider::fieldsChanged() {
    if (physicsHandle_)
        service<PhysicsWorld>().changed(*this);
}

void Collider::onEnabled() {
    service<PhysicsWorld>().add(*this);
}

void Collider::onDisabled() {
    service<PhysicsWorld>().remove(*this);
}

void Collider::reportInvalid(std::string_view problem) const {
    reportProblemOnce(*this, reported_, kProblemKey, Outcome::NotDone,
                      "{}; the collider takes no part in physics", problem);
}

bool Collider::checkPositive(const char* field, float value) const {
    // Both tests are needed: positive infinity passes the second one alone.
    if (std::isfinite(value) && value > 0.0f)
        return true;
    reportInvalid(fmt::format("field '{}' must be above zero and finite, got {}", field, value));
    return false;
}

bool Collider::checkPositive(const char* field, const Vec3& value) const {
    if (isFinite(value) && value.x > 0.0f && value.y > 0.0f && value.z > 0.0f)
        return true;
    reportInvalid(fmt::format("field '{}' must be above zero and finite, got ({}, {}, {})", field, value.x,
                              value.y, value.z));
    return false;
}

void Collider::reportScale(const Vec3& s) const {
    reportInvalid(fmt::format("its scale ({}, {}, {}) leaves it no size", s.x, s.y, s.z));
}

} // namespace lantern
