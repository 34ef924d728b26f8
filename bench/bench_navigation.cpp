// Navigation on a 100 x 100 floor with 81 pillars (2 x 3 x 2, every 10 units), through our layer
// and through raw Detour on the very same mesh data (baked once by the engine's baker).
//
// nav_agents: N agents patrol between two points each (a new destination when within 1 unit of
// the current one). Ours: Navigation::update(1/60) with NavMeshAgents, each asked for its next
// destination by setDestination. Raw: a dtCrowd of the same capacity and agent parameters,
// dtCrowd::update(1/60), the next destination by findNearestPoly + requestMoveTarget.
//
// nav_path: the same 256 start and end points in turn. Ours: Navigation::findPath. Raw: what any
// caller of Detour does for a path between two points: findNearestPoly for both ends, findPath,
// findStraightPath.

#include "bench/BenchSupport.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/internal/MeshBaker.h"
#include "engine/navigation/internal/StaticGeometry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

namespace lantern::bench {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kArrived = 1.0f; // within this of its goal, an agent takes the other one
constexpr int kPaths = 256;

void buildLevel(World& world) {
    GameObject* floor = world.createObject("Floor");
    floor->transform().setPosition(Vec3(0, -0.5f, 0));
    floor->addComponent<BoxCollider>()->setSize(Vec3(100, 1, 100));
    for (int i = 0; i < 81; ++i) {
        GameObject* pillar = world.createObject("Pillar " + std::to_string(i));
        pillar->transform().setPosition(Vec3(-40.0f + 10.0f * (i % 9), 1.5f, -40.0f + 10.0f * (i / 9)));
        pillar->addComponent<BoxCollider>()->setSize(Vec3(2, 3, 2));
    }
}

// Random points on the floor, each moved to the mesh.
std::vector<Vec3> meshPoints(Navigation& nav, int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> along(-48.0f, 48.0f);
    std::vector<Vec3> out;
    while (static_cast<int>(out.size()) < count)
        if (auto p = nav.nearestPoint(Vec3(along(rng), 0.0f, along(rng)), 1.0f))
            out.push_back(*p);
    return out;
}

struct MeshFree {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryFree {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdFree {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// The engine's level and its mesh, and a raw Detour mesh made from the same baked data.
struct Level {
    BenchEngine bench;
    std::unique_ptr<dtNavMesh, MeshFree> mesh{dtAllocNavMesh()};
    std::unique_ptr<dtNavMeshQuery, QueryFree> query{dtAllocNavMeshQuery()};
    dtQueryFilter filter;
    float extents[3] = {1.0f, 2.0f, 1.0f}; // what the layer searches around a point (radius 0.5)

    Level() {
        buildLevel(bench.world());
        if (!bench.engine.navigation().bake())
            throw std::runtime_error("bake failed");
        const std::vector<unsigned char> tile =
            bakeNavMeshData(collectStaticGeometry(bench.world()), NavigationSettings{}, bench.log);
        auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
        std::memcpy(data, tile.data(), tile.size());
        if (dtStatusFailed(mesh->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA)) ||
            dtStatusFailed(query->init(mesh.get(), 8192)))
            throw std::runtime_error("raw mesh failed");
    }
};

Level& level() {
    return kept<Level>(0, [] { return std::make_unique<Level>(); });
}

dtCrowdAgentParams agentParams() {
    // As the layer sets them for a NavMeshAgent with its default fields.
    dtCrowdAgentParams p{};
    p.radius = 0.5f;
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 3.5f;
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    return p;
}

struct Patrol {
    Vec3 goals[2];
    int next = 0;
};

// N agents through our layer; they live in their own engine, on the same level.
struct OurAgents {
    BenchEngine bench;
    std::vector<NavMeshAgent*> agents;
    std::vector<Patrol> patrols;

    explicit OurAgents(int n) {
        buildLevel(bench.world());
        Navigation& nav = bench.engine.navigation();
        nav.bake();
        const std::vector<Vec3> points = meshPoints(nav, 2 * n, 11);
        for (int i = 0; i < n; ++i) {
            GameObject* o = bench.world().createObject("Agent " + std::to_string(i));
            o->transform().setPosition(points[2 * i]);
            auto* agent = o->addComponent<NavMeshAgent>();
            agents.push_back(agent);
            patrols.push_back(Patrol{{points[2 * i + 1], points[2 * i]}, 0});
            agent->setDestination(patrols.back().goals[0]);
        }
        for (int i = 0; i < 120; ++i) // two seconds: everyone is under way
            step();
    }
    void step() {
        bench.engine.navigation().update(kDt);
        for (std::size_t i = 0; i < agents.size(); ++i) {
            Patrol& p = patrols[i];
            if (glm::distance(agents[i]->transform().position(), p.goals[p.next]) < kArrived) {
                p.next ^= 1;
                agents[i]->setDestination(p.goals[p.next]);
            }
        }
    }
};

// The same agents in a raw crowd on the raw mesh.
struct RawAgents {
    std::unique_ptr<dtCrowd, CrowdFree> crowd{dtAllocCrowd()};
    std::vector<Patrol> patrols;
    Level* at;

    explicit RawAgents(int n) : at(&level()) {
        int capacity = 64; // as the layer sizes its crowd
        while (capacity < n)
            capacity *= 2;
        if (!crowd->init(capacity, 0.5f, at->mesh.get()))
            throw std::runtime_error("crowd failed");
        const std::vector<Vec3> points = meshPoints(at->bench.engine.navigation(), 2 * n, 11);
        const dtCrowdAgentParams params = agentParams();
        for (int i = 0; i < n; ++i) {
            crowd->addAgent(&points[2 * i].x, &params);
            patrols.push_back(Patrol{{points[2 * i + 1], points[2 * i]}, 0});
            request(i);
        }
        for (int i = 0; i < 120; ++i)
            step();
    }
    void request(int i) {
        const Vec3& goal =
            patrols[static_cast<std::size_t>(i)].goals[patrols[static_cast<std::size_t>(i)].next];
        dtPolyRef ref = 0;
        float point[3];
        at->query->findNearestPoly(&goal.x, at->extents, &at->filter, &ref, point);
        crowd->requestMoveTarget(i, ref, point);
    }
    void step() {
        crowd->update(kDt, nullptr);
        for (int i = 0; i < static_cast<int>(patrols.size()); ++i) {
            Patrol& p = patrols[static_cast<std::size_t>(i)];
            const float* pos = crowd->getAgent(i)->npos;
            if (glm::distance(Vec3(pos[0], pos[1], pos[2]), p.goals[p.next]) < kArrived) {
                p.next ^= 1;
                request(i);
            }
        }
    }
};

void agentSizes(benchmark::internal::Benchmark* b) {
    for (int n : {10, 100, 1000})
        b->Arg(n);
}

void engineAgents(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    OurAgents& w = kept<OurAgents>(n, [n] { return std::make_unique<OurAgents>(n); });
    for (auto _ : state) {
        w.step();
        benchmark::ClobberMemory();
    }
}

void rawAgents(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RawAgents& w = kept<RawAgents>(n, [n] { return std::make_unique<RawAgents>(n); });
    for (auto _ : state) {
        w.step();
        benchmark::ClobberMemory();
    }
}

struct PathEnds {
    std::vector<Vec3> from, to;
    PathEnds() {
        Navigation& nav = level().bench.engine.navigation();
        from = meshPoints(nav, kPaths, 3);
        to = meshPoints(nav, kPaths, 5);
    }
};

PathEnds& ends() {
    return kept<PathEnds>(0, [] { return std::make_unique<PathEnds>(); });
}

void enginePath(benchmark::State& state) {
    Navigation& nav = level().bench.engine.navigation();
    const PathEnds& e = ends();
    std::size_t i = 0;
    std::size_t corners = 0;
    for (auto _ : state) {
        const std::size_t k = i++ % kPaths;
        NavPath path = nav.findPath(e.from[k], e.to[k]);
        corners += path.corners.size();
        benchmark::DoNotOptimize(path);
    }
    state.counters["corners"] = static_cast<double>(corners) / static_cast<double>(state.iterations());
}

void rawPath(benchmark::State& state) {
    Level& l = level();
    const PathEnds& e = ends();
    static dtPolyRef polys[4096];
    static float straight[1024 * 3];
    std::size_t i = 0;
    std::size_t corners = 0;
    for (auto _ : state) {
        const std::size_t k = i++ % kPaths;
        dtPolyRef start = 0, end = 0;
        float a[3], b[3];
        l.query->findNearestPoly(&e.from[k].x, l.extents, &l.filter, &start, a);
        l.query->findNearestPoly(&e.to[k].x, l.extents, &l.filter, &end, b);
        int count = 0;
        l.query->findPath(start, end, a, b, &l.filter, polys, &count, 4096);
        if (count > 0 && polys[count - 1] != end)
            l.query->closestPointOnPoly(polys[count - 1], b, b, nullptr);
        int n = 0;
        l.query->findStraightPath(a, b, polys, count, straight, nullptr, nullptr, &n, 1024);
        corners += static_cast<std::size_t>(n);
        benchmark::DoNotOptimize(straight);
    }
    state.counters["corners"] = static_cast<double>(corners) / static_cast<double>(state.iterations());
}

BENCHMARK(engineAgents)->Name("nav_agents/engine")->Apply(agentSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(rawAgents)->Name("nav_agents/raw")->Apply(agentSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(enginePath)->Name("nav_path/engine");
BENCHMARK(rawPath)->Name("nav_path/raw");

} // namespace
} // namespace lantern::bench

BENCHMARK_MAIN();
