// 100 ticking behaviours beside N objects that do not tick (inactive objects, or active objects
// whose behaviour is disabled), against the same 100 alone. Every side runs Engine::frame.

#include "bench/BenchSupport.h"
#include "bench/Patrol.h"
#include "engine/scene/GameObject.h"

#include <vector>

namespace lantern::bench {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kLive = 100;

enum class Idle { None, InactiveObject, DisabledBehaviour };

// kLive ticking patrols spread evenly among `idle` more objects that carry a patrol too but do
// not tick, so the live ones sit among the idle ones in memory as they would in a scene.
void build(BenchEngine& bench, int idle, Idle how) {
    std::mt19937 rng(11);
    const int total = kLive + idle;
    const int every = total / kLive;
    int live = 0;
    for (int i = 0; i < total; ++i) {
        GameObject* object = bench.world().createObject("Object " + std::to_string(i));
        auto* patrol = object->addComponent<Patrol>();
        Vec3 start;
        patrol->route = randomRoute(rng, start);
        object->transform().setPosition(start);
        if (how != Idle::None && !(i % every == 0 && live < kLive)) {
            if (how == Idle::InactiveObject)
                object->setActive(false);
            else
                patrol->setEnabled(false);
            continue;
        }
        ++live;
    }
    bench.engine.frame(kDt); // first frames
}

void run(benchmark::State& state, int idle, Idle how) {
    BenchEngine& bench = kept<BenchEngine>(static_cast<long>(idle) * 3 + static_cast<long>(how), [&] {
        auto made = std::make_unique<BenchEngine>();
        build(*made, idle, how);
        return made;
    });
    for (auto _ : state) {
        bench.engine.frame(kDt);
        benchmark::ClobberMemory();
    }
}

void alone(benchmark::State& state) {
    run(state, 0, Idle::None);
}
void inactiveObjects(benchmark::State& state) {
    run(state, static_cast<int>(state.range(0)), Idle::InactiveObject);
}
void disabledBehaviours(benchmark::State& state) {
    run(state, static_cast<int>(state.range(0)), Idle::DisabledBehaviour);
}

// The baseline has no N; it is timed once per N, so each pair comes from the same stretch of the run.
BENCHMARK(inactiveObjects)->Name("idle_inactive/engine")->Apply(sizes);
BENCHMARK(alone)->Name("idle_inactive/alone")->Apply(sizes);
BENCHMARK(disabledBehaviours)->Name("idle_disabled/engine")->Apply(sizes);
BENCHMARK(alone)->Name("idle_disabled/alone")->Apply(sizes);

} // namespace
} // namespace lantern::bench

BENCHMARK_MAIN();
