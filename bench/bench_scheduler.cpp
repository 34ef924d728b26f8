// N pending frame routines, and N pending repeating delayed calls, each waiting 1..100 s of game
// time; the clock advances 0.5 s a frame, so about 1% of the routines (2.3% of the calls: short
// rates fire more often) come due per frame and wait again. Baseline: a binary heap
// (std::priority_queue) of the same due times, popped and re-armed the same way, waking the same
// kind of component with one virtual call.

#include "bench/BenchSupport.h"
#include "engine/scene/GameObject.h"

#include <queue>
#include <random>
#include <vector>

namespace lantern::bench {
namespace {

constexpr double kFrameSeconds = 0.5;
constexpr int kWarmFrames = 400; // 200 s: every entry has come due at least once

// Waits in seconds, drawn in turn by both sides so that they see the same due times.
struct Waits {
    std::vector<float> values;
    std::size_t cursor = 0;
    Waits() {
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> wait(1.0f, 100.0f);
        values.resize(1u << 16);
        for (float& v : values)
            v = wait(rng);
    }
    float next() { return values[cursor++ & (values.size() - 1)]; }
};

// Owners of both sides are components made the same way, so that both touch the same kind of
// object when an entry comes due; the baseline reaches it with one virtual call.
class Wakeable : public Component {
public:
    std::int64_t wakes = 0;
    virtual void wake() { ++wakes; }
};

class Wanderer : public Wakeable {
public:
    Routine wander(Waits& waits) {
        for (;;) {
            co_await waitSeconds(waits.next());
            ++wakes;
        }
    }
};

class Bell : public Wakeable {
public:
    void Ring() { ++wakes; }
    static void reflect(TypeBuilder<Bell>& t) { t.operation("Ring", &Bell::Ring); }
};

struct Entry {
    double due;
    std::uint32_t index;
    bool operator<(const Entry& other) const { return due > other.due; } // earliest on top
};

template <class T> std::vector<T*> makeOwners(BenchEngine& bench, int n) {
    bench.engine.types().add<T>("Owner");
    std::vector<T*> owners;
    for (int i = 0; i < n; ++i)
        owners.push_back(bench.world().createObject("Owner")->template addComponent<T>());
    return owners;
}

template <class T> std::int64_t wakesOf(const std::vector<T*>& owners) {
    std::int64_t total = 0;
    for (const T* owner : owners)
        total += owner->wakes;
    return total;
}

// Our side: N components on one engine, driven through the engine's scheduler.
template <class T> struct EngineSide {
    BenchEngine bench;
    Waits waits;
    std::vector<T*> owners;
    double now = 0.0;
    std::int64_t frameNumber = 0;

    explicit EngineSide(int n) : owners(makeOwners<T>(bench, n)) {
        for (T* owner : owners) {
            if constexpr (std::is_same_v<T, Wanderer>) {
                owner->startRoutine(owner->wander(waits));
            } else {
                const float delay = waits.next();
                owner->invokeRepeating("Ring", delay, waits.next());
            }
        }
        for (int i = 0; i < kWarmFrames; ++i)
            frame();
    }
    void frame() {
        now += kFrameSeconds;
        bench.engine.scheduler().setClock(now, ++frameNumber);
        bench.engine.scheduler().runDue();
    }
    std::int64_t done() const { return wakesOf(owners); }
};

// The baseline: the same waits in a binary heap. Routines wait again from now; repeating calls
// are due a rate after they were due, re-armed before the call (as the scheduler does).
template <class T> struct HeapSide {
    static constexpr bool kRoutines = std::is_same_v<T, Wanderer>;
    BenchEngine bench;
    Waits waits;
    std::vector<Wakeable*> owners;
    std::vector<float> rates;
    std::priority_queue<Entry> heap;
    double now = 0.0;

    explicit HeapSide(int n) {
        for (T* owner : makeOwners<T>(bench, n))
            owners.push_back(owner);
        for (int i = 0; i < n; ++i) {
            heap.push({now + waits.next(), static_cast<std::uint32_t>(i)});
            if (!kRoutines)
                rates.push_back(waits.next());
        }
        for (int i = 0; i < kWarmFrames; ++i)
            frame();
    }
    void frame() {
        now += kFrameSeconds;
        while (!heap.empty() && heap.top().due <= now) {
            const Entry top = heap.top();
            heap.pop();
            if (kRoutines) {
                owners[top.index]->wake();
                heap.push({now + waits.next(), top.index});
            } else {
                heap.push({top.due + rates[top.index], top.index});
                owners[top.index]->wake();
            }
        }
    }
    std::int64_t done() const { return wakesOf(owners); }
};

template <class Side> void run(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Side& side = kept<Side>(n, [n] { return std::make_unique<Side>(n); });
    const std::int64_t before = side.done();
    for (auto _ : state) {
        side.frame();
        benchmark::ClobberMemory();
    }
    // Due entries handled per frame, for the cost per due entry.
    state.counters["due"] =
        benchmark::Counter(static_cast<double>(side.done() - before), benchmark::Counter::kAvgIterations);
}

BENCHMARK_TEMPLATE(run, EngineSide<Wanderer>)->Name("scheduler_routines/engine")->Apply(sizes);
BENCHMARK_TEMPLATE(run, HeapSide<Wanderer>)->Name("scheduler_routines/heap")->Apply(sizes);
BENCHMARK_TEMPLATE(run, EngineSide<Bell>)->Name("scheduler_calls/engine")->Apply(sizes);
BENCHMARK_TEMPLATE(run, HeapSide<Bell>)->Name("scheduler_calls/heap")->Apply(sizes);

} // namespace
} // namespace lantern::bench

BENCHMARK_MAIN();
