#pragma once

// The callbacks the physics world hands to Bullet's broadphase and queries. Included only by
// engine/physics/*.cpp.

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsRecords.h"

#include <cstdint>
#include <vector>

namespace lantern::physics {

// The collider of a collision object that a contact or query met: the object's own, or for a
// body the part at childIndex; null when Bullet's index names no part.
ColliderRec* colliderAt(PhysObject& p, int childIndex);

// Wakes the dynamic bodies whose bounds meet a volume that moves or goes: Bullet leaves a resting
// body asleep when its support is taken away.
struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override;
};

// The closest volume a ray enters, over the broadphase's candidates. Nothing is allocated.
struct RayQuery : btBroadphaseRayCallback {
    btVector3 from;
    btVector3 dir;
    float length = 0.0f;
    std::uint32_t mask = 0;
    bool hitTriggers = true;
    const ColliderRec* ignore = nullptr;
    ColliderRec* hit = nullptr;
    float distance = 0.0f;
    btVector3 normal{0, 0, 0};

    // From origin along the unit direction, up to reach (world units).
    RayQuery(const btVector3& origin, const btVector3& direction, float reach);
    bool process(const btBroadphaseProxy* proxy) override;

private:
    void test(ColliderRec& rec, const btTransform& pose);
};

// The first solid part an upright capsule meets moving from its start to its end, on the layers
// of mask, leaving out ignore: surfaces it leaves or slides along do not stop it.
struct CapsuleSweep : btCollisionWorld::ClosestConvexResultCallback {
    std::uint32_t mask = 0;
    const ColliderRec* ignore = nullptr;
    ColliderRec* part = nullptr;

    using ClosestConvexResultCallback::ClosestConvexResultCallback;

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override;
};

// The solid parts a probe sinks into by more than tolerance, the deepest contact of each.
struct CapsuleContacts : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    std::uint32_t mask = 0;
    const ColliderRec* ignore = nullptr;
    float tolerance = 0.0f;
    std::vector<CapsuleOverlap>* out = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override;
};

} // namespace lantern::physics
