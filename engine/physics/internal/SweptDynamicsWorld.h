#pragma once

// The Bullet world the physics world steps. Included only by engine/physics/*.cpp.

#include "engine/physics/internal/PhysicsRecords.h"

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace lantern::physics {

// Bullet sweeps only bodies made of one convex shape, and ours may be compounds of their parts.
// Here each part that would move farther than its own thickness in a step is swept as a sphere,
// and the body moves only as far as its first part can go: a fast body does not pass through a
// thin wall.
//
// Taking objects out is linear here: Bullet searches its list of moving bodies from the front for
// each body it takes out (each body here keeps its place in the list), and walks every pair of the
// broadphase twice for each object (removeObjects walks them once for a whole batch, and has the
// broadphase's trees rebuilt from what stays when most of them leave: LeavingBroadphase).
class SweptDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    // Takes the objects out of the world, in this order.
    void removeObjects(const std::vector<btCollisionObject*>& objects);

    // The dynamic bodies that moved in the last step (they were awake), in no set order.
    const std::vector<BodyRec*>& moved() const { return moved_; }

protected:
    void integrateTransforms(btScalar dt) override;

private:
    // The share of the predicted move the body can make before a part meets something solid.
    btScalar firstHit(const btRigidBody& body, const btTransform& predicted);
    void keepPlace(btRigidBody* body);

    std::vector<BodyRec*> moved_;
};

} // namespace lantern::physics
