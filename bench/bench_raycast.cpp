// A closest-hit ray cast among N static boxes on a grid, through our physics layer and through
// raw Bullet, on a world built the same way (dbvt broadphase, the same boxes). Both sides cast the
// same 1,024 rays in turn; most of them hit.
//
// raycast/raw is Bullet's own ray query (rayTest with ClosestRayResultCallback), whose narrowphase
// is a generic convex cast per candidate, where ours tests boxes, spheres and capsules exactly: the
// row compares the two ways of answering, not the same work. Rays that start inside a box hit it
// there in Bullet and not through our layer, so ours has a lower hit share.
//
// raycast/analytic does our work by hand on Bullet: the same broadphase walk, and for each
// candidate Bullet's own slab test (btRayAabb) in the box's frame, keeping the nearest entry and
// passing over a box the ray starts in. The row is what the layer itself costs on the same
// narrowphase: finding the collider of a candidate, the layer and trigger tests, the hit record.

#include "bench/BenchSupport.h"
#include "bench/BulletWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

#include <LinearMath/btAabbUtil2.h>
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

    BulletWorld raw;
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
            raw.world.addCollisionObject(rawObject.get());
            rawObjects.push_back(std::move(rawObject));
        }
        bench.engine.frame(0.02); // one physics step: the layer's poses and broadphase settle
        raw.world.stepSimulation(0.02f, 0);
        raw.broadphase.optimize(); // a fair baseline: Bullet's tree of static objects fully balanced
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

// A ray of the table as Bullet takes it: from its origin to kLength along it.
struct Segment {
    btVector3 from;
    btVector3 to;
    explicit Segment(const Ray& ray) : from(ray.origin.x, ray.origin.y, ray.origin.z) {
        const Vec3 end = ray.pointAt(kLength);
        to = btVector3(end.x, end.y, end.z);
    }
};

void rawRaycast(benchmark::State& state) {
    RayWorlds& w = worlds(state);
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Segment ray(w.rays[i++ % kRays]);
        btCollisionWorld::ClosestRayResultCallback result(ray.from, ray.to);
        w.raw.world.rayTest(ray.from, ray.to, result);
        hits += result.hasHit();
        benchmark::DoNotOptimize(result.m_hitPointWorld);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// The nearest box a ray enters, over the broadphase's candidates, by Bullet's slab test.
struct NearestBox : btBroadphaseRayCallback {
    btVector3 from;
    btVector3 to;
    btVector3 half;
    const btCollisionObject* hit = nullptr;
    btScalar fraction = 1.0f;
    btVector3 normal{0, 0, 0};

    NearestBox(const btVector3& origin, const btVector3& end, const btVector3& halfExtents)
        : from(origin), to(end), half(halfExtents) {
        const btVector3 dir = (end - origin).normalized();
        for (int i = 0; i < 3; ++i)
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        for (int i = 0; i < 3; ++i)
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        m_lambda_max = dir.dot(end - origin);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btTransform inverse = object->getWorldTransform().inverse();
        btScalar param = fraction;
        btVector3 n;
        // Entering at the start with no face crossed is a ray that starts inside: no hit.
        if (btRayAabb(inverse(from), inverse(to), -half, half, param, n) && !n.isZero() && param < fraction) {
            hit = object;
            fraction = param;
            normal = object->getWorldTransform().getBasis() * n;
        }
        return true;
    }
};

void analyticRaycast(benchmark::State& state) {
    RayWorlds& w = worlds(state);
    const btVector3 half = w.box.getHalfExtentsWithMargin();
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Segment ray(w.rays[i++ % kRays]);
        NearestBox nearest(ray.from, ray.to, half);
        w.raw.broadphase.rayTest(ray.from, ray.to, nearest);
        hits += nearest.hit != nullptr;
        benchmark::DoNotOptimize(nearest.normal);
        benchmark::DoNotOptimize(nearest.fraction);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

BENCHMARK(engineRaycast)->Name("raycast/engine")->Apply(sizes);
BENCHMARK(rawRaycast)->Name("raycast/raw")->Apply(sizes);
BENCHMARK(analyticRaycast)->Name("raycast/analytic")->Apply(sizes);

} // namespace
} // namespace lantern::bench

BENCHMARK_MAIN();
