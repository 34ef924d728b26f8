// The physics step and the physics teardown against a hand-written Bullet program.
//
// physics_fall: N unit boxes (mass 1, drag 1 per second, so that they fall at up to 9.8 units per
// second and never need a sweep), 2 units apart on a square grid, falling; one step of 0.02 s.
// physics_rest: the same boxes resting on a static ground box, every one of them asleep; one step.
// Ours: root objects with a Rigidbody and a BoxCollider, PhysicsWorld::step (poses in, the
// simulation, poses out to the transforms, the trigger scan). Raw: a btDiscreteDynamicsWorld
// built the same way (dbvt broadphase, sequential-impulse solver, bounds of resting objects not
// refreshed every step), one btBoxShape for every box with the same margin, the same damping and
// gravity; each step it copies the pose of every awake body out to a plain array, as a program
// that draws them would.
//
// physics_unload: a scene of N boxes resting on a ground unloaded (World::unloadScene, the end of
// frame, and the next step, which takes the bodies out of Bullet), against the same scene whose
// objects carry no physics component: what physics adds to the unload.

#include "bench/BenchSupport.h"
#include "bench/BulletWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace lantern::bench {
namespace {

constexpr float kStep = 0.02f;    // seconds
constexpr float kSpacing = 2.0f;  // grid step between box centres, world units
constexpr float kDrag = 1.0f;     // per second
constexpr int kSettleSteps = 250; // 5 s: resting bodies fall asleep after 2 s of stillness

struct Layout {
    int side = 0;
    float groundHalf = 0.0f;
    explicit Layout(int n)
        : side(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))))),
          groundHalf(static_cast<float>(side) * kSpacing * 0.5f + 2.0f) {}
    Vec3 at(int i, float y) const {
        return {(static_cast<float>(i % side) - 0.5f * static_cast<float>(side)) * kSpacing, y,
                (static_cast<float>(i / side) - 0.5f * static_cast<float>(side)) * kSpacing};
    }
};

// The engine side: N root objects with a body and a box, and optionally a ground.
void buildEngineScene(World& world, int n, bool ground, float y) {
    const Layout layout(n);
    if (ground) {
        GameObject* floor = world.createObject("Ground");
        floor->transform().setPosition(Vec3(0.0f, -0.5f, 0.0f));
        floor->addComponent<BoxCollider>()->setSize(
            Vec3(2.0f * layout.groundHalf, 1.0f, 2.0f * layout.groundHalf));
    }
    for (int i = 0; i < n; ++i) {
        GameObject* o = world.createObject("Box " + std::to_string(i));
        o->transform().setPosition(layout.at(i, y));
        o->addComponent<Rigidbody>()->setDrag(kDrag);
        o->addComponent<BoxCollider>();
    }
}

struct Pose {
    btVector3 position;
    btQuaternion rotation;
};

// The hand-written program.
struct RawWorld : BulletWorld {
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    std::unique_ptr<btBoxShape> groundShape;
    std::unique_ptr<btRigidBody> ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<Pose> poses;

    RawWorld(int n, bool withGround, float y) {
        const Layout layout(n);
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world.setForceUpdateAllAabbs(false);
        if (withGround) {
            groundShape = std::make_unique<btBoxShape>(btVector3(layout.groundHalf, 0.5f, layout.groundHalf));
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, groundShape.get());
            info.m_startWorldTransform.setOrigin(btVector3(0.0f, -0.5f, 0.0f));
            ground = std::make_unique<btRigidBody>(info);
            world.addRigidBody(ground.get());
        }
        btVector3 inertia;
        box.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < n; ++i) {
            const Vec3 p = layout.at(i, y);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &box, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            info.m_linearDamping = 1.0f - std::exp(-kDrag);
            info.m_angularDamping = 1.0f - std::exp(-0.05f); // Rigidbody's default angular drag
            auto body = std::make_unique<btRigidBody>(info);
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
        poses.resize(bodies.size());
    }
    ~RawWorld() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        if (ground)
            world.removeRigidBody(ground.get());
    }

    void step() {
        world.stepSimulation(kStep, 0, kStep);
        for (std::size_t i = 0; i < bodies.size(); ++i)
            if (const btRigidBody& b = *bodies[i]; b.isActive())
                poses[i] = {b.getWorldTransform().getOrigin(), b.getOrientation()};
        benchmark::ClobberMemory();
    }
};

struct StepWorlds {
    BenchEngine bench;
    RawWorld raw;
    StepWorlds(int n, bool resting) : raw(n, resting, resting ? 0.5f : 0.0f) {
        buildEngineScene(bench.world(), n, resting, resting ? 0.5f : 0.0f);
        PhysicsWorld& physics = bench.engine.physics();
        for (int i = 0; i < (resting ? kSettleSteps : 1); ++i) {
            physics.step(kStep);
            raw.step();
        }
    }
};

template <bool kResting> StepWorlds& stepWorlds(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    return kept<StepWorlds>(n * 2 + (kResting ? 1 : 0),
                            [n] { return std::make_unique<StepWorlds>(n, kResting); });
}

template <bool kResting> void engineStep(benchmark::State& state) {
    StepWorlds& w = stepWorlds<kResting>(state);
    PhysicsWorld& physics = w.bench.engine.physics();
    for (auto _ : state) {
        physics.step(kStep);
        benchmark::ClobberMemory();
    }
    // A sleeping body has no velocity: what moves is awake.
    int awake = 0;
    w.bench.world().forEachObject([&](GameObject& o) {
        if (const auto* body = o.getComponent<Rigidbody>())
            awake += body->velocity() != Vec3(0.0f);
    });
    state.counters["awake"] = awake;
}

template <bool kResting> void rawStep(benchmark::State& state) {
    RawWorld& raw = stepWorlds<kResting>(state).raw;
    for (auto _ : state)
        raw.step();
    int awake = 0;
    for (const auto& b : raw.bodies)
        awake += b->isActive();
    state.counters["awake"] = awake;
}

// An inert component standing in for the physics ones in the unload's baseline.
class Inert : public Component {};

template <bool kPhysics> void unload(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<BenchEngine>();
        World& world = bench->world();
        Scene& scene = world.createScene("Level", 1);
        world.setActiveScene(&scene);
        if (kPhysics) {
            buildEngineScene(world, n, true, 0.5f);
        } else {
            for (int i = 0; i < n + 1; ++i) {
                GameObject* o = world.createObject("Box " + std::to_string(i));
                o->addComponent<Inert>();
                o->addComponent<Inert>();
            }
        }
        bench->engine.physics().step(kStep); // the boxes touch the ground: a pair each
        state.ResumeTiming();
        world.unloadScene(scene);
        world.endOfFrame();
        bench->engine.physics().step(kStep);
        benchmark::ClobberMemory();
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
}

void stepSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_TEMPLATE(engineStep, false)->Name("physics_fall/engine")->Apply(stepSizes);
BENCHMARK_TEMPLATE(rawStep, false)->Name("physics_fall/raw")->Apply(stepSizes);
BENCHMARK_TEMPLATE(engineStep, true)->Name("physics_rest/engine")->Apply(stepSizes);
BENCHMARK_TEMPLATE(rawStep, true)->Name("physics_rest/raw")->Apply(stepSizes);
// Linear teardown: 100,000 bodies within 1.3 times 10 times the cost of 10,000.
void unloadSizes(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

BENCHMARK_TEMPLATE(unload, true)->Name("physics_unload/engine")->Apply(unloadSizes);
BENCHMARK_TEMPLATE(unload, false)->Name("physics_unload/plain")->Apply(unloadSizes);

} // namespace
} // namespace lantern::bench

BENCHMARK_MAIN();
