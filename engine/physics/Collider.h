#pragma once

#include "engine/core/Math.h"
#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string_view>

class btCollisionShape;

namespace lantern {

class PhysicsWorld;
class Rigidbody;

// A collision volume on a scene object: solid, or a trigger that reports what enters, stays in
// and leaves it. Only live colliders (enabled, on an active object) take part in physics. A
// collider belongs to the nearest Rigidbody on its object or an ancestor and moves with it;
// without one it is static and follows its transform (moving it by the transform is allowed).
//
// Sizes are in the object's local units and scale with its lossy scale. A size that is zero,
// negative or not finite is reported with the object and field, and the collider takes no part.
class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    const Vec3& center() const { return center_; } // local offset of the volume
    void setCenter(const Vec3& local);

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The world-space bounds of the volume (centre and half extents), for tools and tests.
    Vec3 worldCenter() const;

    void onEnabled() override;
    void onDisabled() override;

    // For the physics world: a Bullet shape in world scale, or null when the size is invalid
    // (the reason is logged once per change of the size).
    virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& lossyScale) const = 0;
    // Bumped by the setters so the world rebuilds the shape.
    unsigned shapeVersion() const { return shapeVersion_; }

protected:
    void shapeChanged() {
        ++shapeVersion_;
        fieldsChanged();
    }
    // Tells the physics world that a field changed (the setters do; reflect() registers it for
    // the fields scenes and tools set).
    void fieldsChanged();
    // Reports "<Type> on '<object path>': field '<field>' ..." once until the value is fixed.
    bool checkPositive(const char* field, float value) const;
    bool checkPositive(const char* field, const Vec3& value) const;
    // Reports "<Type> on '<object path>': <problem>; the collider takes no part in physics." (an
    // error) once until the physics world sees changed values or places the collider.
    void reportInvalid(std::string_view problem) const;
    // Reports a lossy scale that leaves the volume without size.
    void reportScale(const Vec3& lossyScale) const;

    bool isTrigger_ = false;
    Vec3 center_{0.0f};

private:
    friend class PhysicsWorld;
    unsigned shapeVersion_ = 0;
    void* physicsHandle_ = nullptr; // owned by PhysicsWorld
    // One key for every problem of the collider: the first one is told until the reset.
    static constexpr std::string_view kProblemKey = "collider";
    mutable ReportOnce reported_;
};

} // namespace lantern
