// A closest-hit ray cast among N static boxes on a grid, through our physics layer and through
// raw Bullet (a world built the same way: dbvt broadphase, the same boxes, rayTest with
// ClosestRayResultCallback). Both sides cast the same 1,024 rays in turn; most of them hit. Rays
// that start inside a box do not hit it through our layer, so its hit share is a little lower.

#include "bench/BenchSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <random>
#include <vector>

namespace lantern::bench {
namespace {

constexpr int kRays = 1024;
constexpr float kSpacing = 3.0f; // grid step between box centres, world units
constexpr float kLength = 60.0f; // ray length

Vec3 gridPosition(int i, int side) {
    return {static_cast<float>(i % side) * kSpacing, 0.0f, static_cast<float>(i / side) * kSpacing};
}

std::vector<Ray> makeRays(int side) {
    std::mt19937 rng(7);
    const float extent = static_cast<float>(side) * kSpacing;
    std::uniform_real_distribution<float> along(0.0f, extent);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::vector<Ray> rays;
    for (int i = 0; i < kRays; ++i) {
        const float a = angle(rng);
        rays.push_back({{along(rng), 0.0f, along(rng)}, {std::cos(a), 0.0f, std::sin(a)}});
    }
    return rays;
}

struct RayWorlds {
    BenchEngine bench;
    std::vector<Ray> rays;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld raw{&dispatcher, &broadphase, &solver, &config};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btCollisionObject>> rawObjects;

    explicit RayWorlds(int n) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        rays = makeRays(side);
        for (int i = 0; i < n; ++i) {
            const Vec3 p = gridPosition(i, side);
            GameObject* object = bench.world().createObject("Box " + std::to_string(i));
            object->transform().setPosition(p);
            object->addComponent<BoxCollider>();

            auto rawObject = std::make_unique<btCollisionObject>();
            rawObject->setCollisionShape(&box);
            rawObject->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            raw.addCollisionObject(rawObject.get());
            rawObjects.push_back(std::move(rawObject));
        }
        bench.engine.frame(0.02); // one physics step: the layer's poses and broadphase settle
        raw.stepSimulation(0.02f, 0);
        broadphase.optimize(); // a fair baseline: Bullet's tree of static objects fully balanced
    }
};

RayWorlds& worlds(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    return kept<RayWorlds>(n, [n] { return std::make_unique<RayWorlds>(n); });
}

void engineRaycast(benchmark::State& state) {
    RayWorlds& w = worlds(state);
    PhysicsWorld& physics = w.bench.engine.physics();
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Ray& ray = w.rays[i++ % kRays];
        auto hit = physics.raycast(ray, kLength);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void rawRaycast(benchmark::State& state) {
    RayWorlds& w = worlds(state);
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Ray& ray = w.rays[i++ % kRays];
        const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
        const Vec3 end = ray.pointAt(kLength);
        const btVector3 to(end.x, end.y, end.z);
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        w.raw.rayTest(from, to, result);
        hits += result.hasHit();
        benchmark::DoNotOptimize(result.m_hitPointWorld);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

BENCHMARK(engineRaycast)->Name("raycast/engine")->Apply(sizes);
BENCHMARK(rawRaycast)->Name("raycast/raw")->Apply(sizes);

} // namespace
} // namespace lantern::bench

BENCHMARK_MAIN();
