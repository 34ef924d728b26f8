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
// make its shape. The flags and the mass are applied by the physics world before the next
// simulation step (so a change made in a physics-step callback counts in that step); the setters
// tell it, so that it looks only at bodies that changed.
// Dynamic bodies write their pose to the transform after each step; moving the transform in code
// teleports the body (its velocity stays). Kinematic bodies follow their transform only.
//
// A mass that is zero, negative or not finite is reported with the object and field and 1 is
// used instead.
class Rigidbody : public Component {
public:
    float mass() const { return mass_; } // kilograms
    void setMass(float kilograms);
    float drag() const { return drag_; } // linear damping, per second
    void setDrag(float perSecond);
    float angularDrag() const { return angularDrag_; } // angular damping, per second
    void setAngularDrag(float perSecond);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);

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
        t.afterSet(&Rigidbody::fieldsChanged)
            .field("mass", &Rigidbody::mass_, "kilograms; zero or less falls back to 1")
            .field("drag", &Rigidbody::drag_, "linear damping, per second")
            .field("angularDrag", &Rigidbody::angularDrag_, "angular damping, per second")
            .field("useGravity", &Rigidbody::useGravity_, "falls with the physics gravity")
            .field("isKinematic", &Rigidbody::isKinematic_,
                   "true: moved only by its transform, pushes dynamic bodies")
            .field("freezeRotation", &Rigidbody::freezeRotation_, "true: the simulation never turns it")
            .state("velocity", &Rigidbody::velocity, "world units per second, as of the last physics step")
            .state("angularVelocity", &Rigidbody::angularVelocity,
                   "radians per second about each world axis, as of the last physics step");
    }

private:
    friend class PhysicsWorld;
    // Tells the physics world that a field changed.
    void fieldsChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    void* physicsHandle_ = nullptr;    // owned by PhysicsWorld
    Vec3 pendingVelocityChange_{0.0f}; // while not in the world

    // False, with one warning per body, for a velocity or force that is not finite.
    bool acceptsInput(const char* what, const Vec3& value);
    ReportOnce reported_;
};

} // namespace lantern
