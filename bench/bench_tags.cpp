// Finding by tag among N objects, 5 of which carry the tag looked for and a tenth of the rest
// other tags. Baseline: a hand-kept std::unordered_map from tag name to a vector of objects.
// Both sides skip inactive objects, as World does.

#include "bench/BenchSupport.h"
#include "engine/scene/GameObject.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lantern::bench {
namespace {

// Compares the engine's tag lookup with a hash map over the very same objects. TaggedWorld creates
// the objects, tags them and files each in the map once; the four benchmarks then only read. The
// map isn't told of later changes, so retagging or destroying an object after construction would
// make the two sides disagree.
constexpr int kCarriers = 5;
constexpr std::string_view kWanted = "Enemy";
constexpr std::array<std::string_view, 6> kOtherTags = {"Interact", "InteractItem", "Door",
                                                        "Pickup",   "Checkpoint",   "Light"};

// The is_transparent mark, together with std::equal_to<>, lets find() take a string_view directly,
// with no temporary std::string to build for each lookup.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using TagMap = std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>>;

struct TaggedWorld {
    BenchEngine bench;
    TagMap map;

    explicit TaggedWorld(int n) {
        for (std::string_view tag : kOtherTags)
            bench.engine.tags().addTag(tag);
        bench.engine.tags().addTag(kWanted);
        // Stride between carriers. With n = 1000 it is 200, and the objects at 100, 300, 500, 700
        // and 900 get the wanted tag. n must be at least 5, or the remainder below divides by
        // zero.
        const int every = n / kCarriers;
        for (int i = 0; i < n; ++i) {
            GameObject* object = bench.world().createObject("Object " + std::to_string(i));
            // This test comes first because a carrier's index can also be a multiple of ten, as
            // 100 is. Other tags go round by i / 10: object 10 gets entry 1, object 60 entry 0.
            if (i % every == every / 2)
                object->setTag(kWanted);
            else if (i % 10 == 0)
                object->setTag(kOtherTags[static_cast<std::size_t>(i / 10) % kOtherTags.size()]);
            // Filed after tagging, under the tag the object reports, so each vector keeps creation
            // order and untagged objects are in the map too.
            map[object->tag()].push_back(object);
        }
    }
};

TaggedWorld& taggedWorld(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    return kept<TaggedWorld>(n, [n] { return std::make_unique<TaggedWorld>(n); });
}

void engineFind(benchmark::State& state) {
    TaggedWorld& world = taggedWorld(state);
    std::string_view tag = kWanted;
    for (auto _ : state) {
        // Makes the compiler treat the tag as unknown on every pass, so it can't hash it once or
        // move the lookup out of the loop.
        benchmark::DoNotOptimize(tag);
        GameObject* found = world.bench.world().findWithTag(tag);
        benchmark::DoNotOptimize(found);
    }
}

void mapFind(benchmark::State& state) {
    TaggedWorld& world = taggedWorld(state);
    std::string_view tag = kWanted;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tag);
        GameObject* found = nullptr;
        // A tag missing from the map leaves found null; otherwise the scan stops at the first
        // active object.
        if (auto it = world.map.find(tag); it != world.map.end())
            for (GameObject* o : it->second)
                if (o->activeInHierarchy()) {
                    found = o;
                    break;
                }
        benchmark::DoNotOptimize(found);
    }
}

void engineFindAll(benchmark::State& state) {
    TaggedWorld& world = taggedWorld(state);
    std::string_view tag = kWanted;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tag);
        std::vector<GameObject*> found = world.bench.world().findAllWithTag(tag);
        benchmark::DoNotOptimize(found.data());
    }
}

void mapFindAll(benchmark::State& state) {
    TaggedWorld& world = taggedWorld(state);
    std::string_view tag = kWanted;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tag);
        // Built anew each pass, so the allocations for collecting the result are part of the
        // measured cost.
        std::vector<GameObject*> found;
        if (auto it = world.map.find(tag); it != world.map.end())
            for (GameObject* o : it->second)
                if (o->activeInHierarchy())
                    found.push_back(o);
        benchmark::DoNotOptimize(found.data());
    }
}

BENCHMARK(engineFind)->Name("find_tag/engine")->Apply(sizes);
BENCHMARK(mapFind)->Name("find_tag/map")->Apply(sizes);
BENCHMARK(engineFindAll)->Name("find_all_tag/engine")->Apply(sizes);
BENCHMARK(mapFindAll)->Name("find_all_tag/map")->Apply(sizes);

} // namespace
} // namespace lantern::bench

BENCHMARK_MAIN();
