// Unloading a scene of N root objects (World::unloadScene, then the end-of-frame free), each with
// a ticking behaviour, or each with a behaviour that runs a frame routine. Baseline: N plain
// objects owning the same number of components, each told it is disabled and destroyed through
// a virtual call, then freed (with its routine, in the routine variant). No target was set for
// this row; the cost should grow linearly with N.

#include "bench/BenchSupport.h"
#include "bench/Patrol.h"
#include "engine/scene/GameObject.h"

#include <string>
#include <vector>

namespace lantern::bench {
namespace {

class Sentry : public Component {
public:
    int rounds = 0;
    void onCreated() override { startRoutine(watch()); }
    Routine watch() {
        for (;;) {
            co_await waitSeconds(5.0f);
            ++rounds;
        }
    }
};

template <class T> void engineUnload(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<BenchEngine>();
        Scene& scene = bench->world().createScene("Level", 1);
        bench->world().setActiveScene(&scene);
        for (int i = 0; i < n; ++i)
            bench->world().createObject("Object " + std::to_string(i))->addComponent<T>();
        bench->engine.frame(1.0 / 60.0);
        state.ResumeTiming();
        bench->world().unloadScene(scene);
        bench->world().endOfFrame();
        benchmark::ClobberMemory();
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
}

struct PlainComponent {
    virtual ~PlainComponent() = default;
    virtual void onDisabled() { live = false; }
    virtual void onDestroyed() { destroyed = true; }
    bool live = true;
    bool destroyed = false;
    Routine routine;
};
struct PlainObject {
    std::string name;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<std::unique_ptr<PlainComponent>> components;
};

Routine plainWatch(int& rounds) {
    for (;;) {
        co_await std::suspend_always{};
        ++rounds;
    }
}

template <bool kRoutine> void plainUnload(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<PlainObject>> objects;
        for (int i = 0; i < n; ++i) {
            auto object = std::make_unique<PlainObject>();
            object->name = "Object " + std::to_string(i);
            auto component = std::make_unique<PlainComponent>();
            if (kRoutine)
                component->routine = plainWatch(rounds);
            object->components.push_back(std::move(component));
            objects.push_back(std::move(object));
        }
        state.ResumeTiming();
        for (auto& o : objects)
            for (auto& c : o->components)
                c->onDisabled();
        for (auto& o : objects)
            for (auto& c : o->components)
                c->onDestroyed();
        objects.clear();
        benchmark::ClobberMemory();
    }
}

void unloadSizes(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);
}

BENCHMARK_TEMPLATE(engineUnload, Patrol)->Name("unload/engine")->Apply(unloadSizes);
BENCHMARK_TEMPLATE(plainUnload, false)->Name("unload/plain")->Apply(unloadSizes);
BENCHMARK_TEMPLATE(engineUnload, Sentry)->Name("unload_routines/engine")->Apply(unloadSizes);
BENCHMARK_TEMPLATE(plainUnload, true)->Name("unload_routines/plain")->Apply(unloadSizes);

} // namespace
} // namespace lantern::bench

BENCHMARK_MAIN();
