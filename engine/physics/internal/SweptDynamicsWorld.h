#pragma once

// The Bullet world the physics world steps. Included only by engine/physics/*.cpp.

#include <btBulletDynamicsCommon.h>

namespace lantern::physics {

// Bullet sweeps only bodies made of one convex shape, and ours are compounds of their parts. Here
// each part that would move farther than its own thickness in a step is swept as a sphere, and
// the body moves only as far as its first part can go: a fast body does not pass through a thin
// wall.
class SweptDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void integrateTransforms(btScalar dt) override;

private:
    // The share of the predicted move the body can make before a part meets something solid.
    btScalar firstHit(const btRigidBody& body, const btTransform& predicted);
};

} // namespace lantern::physics
