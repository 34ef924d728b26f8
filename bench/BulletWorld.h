#pragma once

// The hand-written Bullet world of the physics baselines: Bullet's default configuration, a dbvt
// broadphase and the sequential-impulse solver, as the engine's physics world is built.

#include <btBulletDynamicsCommon.h>

namespace lantern::bench {

struct BulletWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

} // namespace lantern::bench
