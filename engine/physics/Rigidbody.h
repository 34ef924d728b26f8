#pragma once

#include "engine/core/Math.h"
#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"

#include <array>
#include <string_view>

namespace lantern {

// How addForce changes the velocity. Force: a force in newtons acting through the next physics
// step (the speed gained is force / mass * step). Impulse: a momentum change (force / mass) at
// once. Acceleration and VelocityChange: the same two without the mass.
enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };
template <> struct EnumNames<ForceMode> {
    static constexpr std::string_view typeName = "force mode";
    static constexpr std::array<std::string_view, 4> names{"Force", "Impulse", "Acceleration",
                                                           "VelocityChange"};
};

// A simulated body: the colliders on its object and on descendants without a body of their own
// make its shape. The flags and the mass are plain fields, applied by the physics world before
// the next simulation step (so a change made in a physics-step callback counts in that step).
// Dynamic bodies write their pose to the transform after each step; moving the transform in code
// teleports the body (its velocity stays). Kinematic bodies follow their transform only.
//
// A mass that is zero, negative or not finite is reported with the object and field and 1 is
// used instead.
class Rigidbody : public Component {
public:
    float mass = 1.0f;         // kilograms
    float drag = 0.0f;         // linear damping, per second
    float angularDrag = 0.05f; // angular damping, per second
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;

    Vec3 velocity() const;                  // world units per second
    void setVelocity(const Vec3& velocity); // takes effect at once
    Vec3 angularVelocity() const;           // radians per second
    void setAngularVelocity(const Vec3& velocity);
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // The mass actually simulated (the field, or 1 when the field is invalid).
    float effectiveMass() const;

    void onEnabled() override;
    void onDisabled() override;

    static void reflect(TypeBuilder<Rigidbody>& t) {
        t.describe("A simulated body: the colliders on its object and below make its shape; dynamic bodies "
                   "move by physics, kinematic ones follow their transform.");
        t.field("mass", &Rigidbody::mass, "kilograms; zero or less falls back to 1")
            .field("drag", &Rigidbody::drag, "linear damping, per second")
            .field("angularDrag", &Rigidbody::angularDrag, "angular damping, per second")
            .field("useGravity", &Rigidbody::useGravity, "falls with the physics gravity")
            .field("isKinematic", &Rigidbody::isKinematic,
                   "true: moved only by its transform, pushes dynamic bodies")
            .field("freezeRotation", &Rigidbody::freezeRotation, "true: the simulation never turns it")
            .state("velocity", &Rigidbody::velocity, "world units per second, as of the last physics step")
            .state("angularVelocity", &Rigidbody::angularVelocity,
                   "radians per second about each world axis, as of the last physics step");
    }

private:
    friend class PhysicsWorld;
    void* physicsHandle_ = nullptr;    // owned by PhysicsWorld
    Vec3 pendingVelocityChange_{0.0f}; // while not in the world

    // False, with one warning per body, for a velocity or force that is not finite.
    bool acceptsInput(const char* what, const Vec3& value);
    ReportOnce reported_;
};

} // namespace lantern
