// Frame tick of N patrolling behaviours: Engine::frame against a hand-written loop of virtual
// calls over the same components, and against a plain array of structs doing the same math.

#include "bench/BenchSupport.h"
#include "bench/Patrol.h"
#include "engine/scene/GameObject.h"

#include <vector>

namespace lantern::bench {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// N root objects, each with one Patrol, brought to the point where they tick.
struct PatrolWorld {
    BenchEngine bench;
    std::vector<Component*> patrols;

    explicit PatrolWorld(int n) {
        std::mt19937 rng(7);
        patrols.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            GameObject* object = bench.world().createObject("Guard " + std::to_string(i));
            auto* patrol = object->addComponent<Patrol>();
            Vec3 start;
            patrol->route = randomRoute(rng, start);
            object->transform().setPosition(start);
            patrols.push_back(patrol);
        }
        bench.engine.frame(kDt); // first frames
    }
};

PatrolWorld& patrolWorld(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    return kept<PatrolWorld>(n, [n] { return std::make_unique<PatrolWorld>(n); });
}

void engineFrame(benchmark::State& state) {
    PatrolWorld& world = patrolWorld(state);
    for (auto _ : state) {
        world.bench.engine.frame(kDt);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void virtualLoop(benchmark::State& state) {
    PatrolWorld& world = patrolWorld(state);
    std::vector<Component*>& patrols = world.patrols;
    benchmark::DoNotOptimize(patrols.data());
    for (auto _ : state) {
        for (Component* c : patrols)
            c->onFrame(kDt);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void plainArray(benchmark::State& state) {
    std::mt19937 rng(7);
    std::vector<PlainPatrol> patrols(static_cast<std::size_t>(state.range(0)));
    for (PlainPatrol& p : patrols)
        p.route = randomRoute(rng, p.position);
    benchmark::DoNotOptimize(patrols.data());
    for (auto _ : state) {
        for (PlainPatrol& p : patrols)
            p.step(kDt);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(engineFrame)->Name("frame_tick/engine")->Apply(sizes);
BENCHMARK(virtualLoop)->Name("frame_tick/virtual")->Apply(sizes);
BENCHMARK(plainArray)->Name("frame_tick/plain")->Apply(sizes);

} // namespace
} // namespace lantern::bench

BENCHMARK_MAIN();
