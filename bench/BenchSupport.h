#pragma once

// Shared pieces of the benchmarks. Names follow "row/side/N": run.sh pairs each "ours" side with
// its baseline by that pattern, so keep it when adding a benchmark.

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace lantern::bench {

// An engine on an in-memory store, frames driven by hand.
struct BenchEngine {
    Log log;
    SettingsStore store{":memory:", log};
    Engine engine{log, store};

    BenchEngine() { log.setCapacity(64); }
    World& world() { return engine.world(); }
};

// The sizes of N: 100, 1,000, 10,000, 100,000.
inline void sizes(benchmark::internal::Benchmark* b) {
    for (int n = 100; n <= 100000; n *= 10)
        b->Arg(n);
}

// A fixture built once per key and kept for the whole run, never torn down. Both sides of a row
// then time the very same objects, and a run stays short while unloading a world of 100,000
// objects takes seconds (the "unload" row).
template <class T, class Make> T& kept(long key, Make&& make) {
    static auto* fixtures = new std::map<long, std::unique_ptr<T>>(); // never freed, see above
    auto& slot = (*fixtures)[key];
    if (!slot)
        slot = make();
    return *slot;
}

// Where file-backed stores go: $LANTERN_BENCH_DIR, else the system temp folder. It should sit on
// the disk the game's data folder lives on, since syncs dominate the store figures.
inline std::filesystem::path benchFolder(const std::string& name) {
    std::filesystem::path base;
    if (const char* dir = std::getenv("LANTERN_BENCH_DIR"); dir && *dir)
        base = dir;
    else
        base = std::filesystem::temp_directory_path();
    auto folder = base / ("lantern-bench-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace lantern::bench
