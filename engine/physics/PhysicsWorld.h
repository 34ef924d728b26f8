#pragma once

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace lantern {

class Collider;
class HingeJoint;
class Log;
class Rigidbody;
class TagsAndLayers;
class World;

// The project's physics settings (the manifest's "physics" member).
struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true; // whether ray casts hit trigger colliders
    // Bit b of collisionMasks[a] set: layers a and b collide. Every pair collides by default.
    std::uint32_t collisionMasks[32];
    PhysicsSettings() {
        for (auto& m : collisionMasks)
            m = ~0u;
    }
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
};

// How deep an upright capsule sits in a solid collider, and the way out (a unit vector).
struct CapsuleOverlap {
    Collider* collider = nullptr;
    Vec3 normal{0.0f};
    float depth = 0.0f; // world units
};

// The physics scene on Bullet. Components register themselves while they are live; the engine
// calls step() once per fixed physics step, after the physics-step callbacks:
//  1. poses of objects moved in code since the last step go to their bodies and colliders, and
//     changed flags, masses, sizes and layers are applied;
//  2. the simulation advances by exactly one step;
//  3. dynamic bodies write their poses to their transforms;
//  4. trigger callbacks: enter for new pairs, stay for pairs that persist, exit for pairs that
//     ended, delivered to the behaviours on the trigger's object with the other collider.
// A trigger pair needs a body on at least one side (a kinematic one counts). When either side of
// a pair stops being live (disabled, deactivated, destroyed) its exit is delivered at once, while
// both sides can still be read, so nothing is left inside a trigger.
class PhysicsWorld {
public:
    PhysicsWorld(World& world, Log& log, const TagsAndLayers& layers);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& settings() const { return settings_; }
    void setSettings(const PhysicsSettings& settings);

    // The closest hit along the ray within maxDistance on the layers of layerMask (by default
    // every layer but "Ignore Raycast"). A collider the ray starts inside is not hit.
    std::optional<RaycastHit> raycast(const Ray& ray,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = defaultRaycastLayers) const;
    static constexpr std::uint32_t defaultRaycastLayers = ~(1u << 2);
    // The same for solid colliders only (triggers are never hit), leaving out `ignore`.
    std::optional<RaycastHit> raycastSolid(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                           const Collider* ignore) const;

    // Queries with an upright capsule (along world Y) around `center`: `height` is its full
    // length with both caps (below twice the radius it is a sphere), in world units. They see
    // solid colliders only, on the layers of layerMask, leaving out `ignore`; like ray casts, the
    // world as of the last step plus colliders added or removed since.
    //
    // The first collider the capsule meets moving along `direction` (any length but zero) up to
    // maxDistance: `distance` is how far it gets, `point` and `normal` (out of the collider) the
    // contact there. A surface it starts against and moves away from or along does not stop it.
    std::optional<RaycastHit> capsuleCast(const Vec3& center, float radius, float height,
                                          const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                                          const Collider* ignore) const;
    // The colliders the capsule sinks into by more than `tolerance`, the deepest contact of each;
    // `out` is cleared first.
    void capsuleOverlaps(const Vec3& center, float radius, float height, std::uint32_t layerMask,
                         const Collider* ignore, float tolerance, std::vector<CapsuleOverlap>& out) const;

    // Places a collider where its transform now is without waiting for the next step: for code
    // that moves a collider and queries right after (a character controller).
    void syncPose(Collider& collider);

    // One simulation step of dt seconds, with the syncs and callbacks described above.
    void step(float dt);

    // Registration, called by the components as they become live and stop being live.
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    void add(HingeJoint& joint);
    void remove(HingeJoint& joint);
    // A component's fields changed (its setters and the fields scenes and tools set say so):
    // applied at the next step. Only what changed, or whose transform changed, is synced then.
    void changed(Collider& collider);
    void changed(Rigidbody& body);
    // Visits every registered collider, solid or trigger (for a view that draws them).
    void forEachCollider(const std::function<void(const Collider&)>& visit) const;

    // Body access for Rigidbody's accessors; no-ops for a body not in the world.
    Vec3 velocity(const Rigidbody& body) const;
    void setVelocity(Rigidbody& body, const Vec3& velocity);
    Vec3 angularVelocity(const Rigidbody& body) const;
    void setAngularVelocity(Rigidbody& body, const Vec3& velocity);
    void addForce(Rigidbody& body, const Vec3& force, int mode);
    float hingeAngle(const HingeJoint& joint) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    PhysicsSettings settings_;
};

} // namespace lantern
