// Memory of a loaded scene file: a project whose scene holds N root objects, each with a position,
// a rotation and a renderer (about 100 bytes of JSON an object), loaded through the project as the
// player loads it. The counters are heap bytes per object, from glibc's own count of what is in
// use: while the scene is loaded, and what stays once another (empty) scene has replaced it, which
// is what the project keeps for the rest of the session. The time is the load itself; no target
// was set for it; "scene_reload" times a second load of the same, unchanged file. Alone:
// build-bench/bench/bench_scene_memory.

#include "bench/BenchSupport.h"
#include "engine/files/Project.h"
#include "engine/scene/SceneManager.h"

#include <malloc.h>

#include <fmt/format.h>

#include <fstream>
#include <string>

namespace lantern::bench {
namespace {

// Heap bytes in use, mapped chunks included.
double heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

void write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Build index 0 is an empty scene, 1 the scene of `n` objects; returns the latter's size in bytes.
std::size_t writeProject(const std::filesystem::path& folder, int n) {
    write(folder / "project.json", R"({"name": "Memory", "scenes": ["Empty", "Big"]})");
    write(folder / "scenes/Empty.json", R"({"objects": []})");
    std::string text = R"({"objects": [)";
    for (int i = 0; i < n; ++i)
        text += fmt::format(R"({}{{"name": "Box {}", "position": [{}, 0, {}], "rotation": [0, {}, 0], )"
                            R"("components": [{{"type": "Renderer"}}]}})",
                            i ? ",\n" : "\n", i, i % 1000, i / 1000, i % 360);
    text += "\n]}\n";
    write(folder / "scenes/Big.json", text);
    return text.size();
}

// An engine with the generated project applied; the project is declared first, so that it
// outlives the engine's scenes, which hold its templates.
struct Opened {
    std::unique_ptr<Project> project;
    BenchEngine bench;

    explicit Opened(const std::filesystem::path& folder)
        : project(Project::open(folder, [](const Problem&) {})) {
        if (project)
            project->apply(bench.engine);
    }
    void load(int buildIndex) {
        bench.engine.scenes().loadNow(buildIndex);
        bench.engine.frame(1.0 / 60.0);
    }
};

// The generated project opened for one iteration, or nothing with the benchmark skipped.
std::unique_ptr<Opened> openOrSkip(benchmark::State& state, const std::filesystem::path& folder) {
    auto opened = std::make_unique<Opened>(folder);
    if (opened->project)
        return opened;
    state.SkipWithError("cannot open the generated project");
    return nullptr;
}

void sceneMemory(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::filesystem::path folder = benchFolder("scene_memory");
    const std::size_t fileBytes = writeProject(folder, n);
    double loaded = 0.0;
    double kept = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto opened = openOrSkip(state, folder);
        if (!opened)
            return;
        opened->load(0);
        const double empty = heapInUse();
        state.ResumeTiming();
        opened->bench.engine.scenes().loadNow(1);
        benchmark::ClobberMemory();
        state.PauseTiming();
        opened->bench.engine.frame(1.0 / 60.0);
        loaded = heapInUse() - empty;
        opened->load(0);
        kept = heapInUse() - empty;
        opened.reset();
        state.ResumeTiming();
    }
    state.counters["file_bytes_per_object"] = static_cast<double>(fileBytes) / n;
    state.counters["loaded_bytes_per_object"] = loaded / n;
    state.counters["kept_bytes_per_object"] = kept / n;
}

// The same scene loaded again, its file unchanged: the time of the second load.
void sceneReload(benchmark::State& state) {
    const std::filesystem::path folder = benchFolder("scene_reload");
    writeProject(folder, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto opened = openOrSkip(state, folder);
        if (!opened)
            return;
        opened->load(1);
        opened->load(0);
        state.ResumeTiming();
        opened->bench.engine.scenes().loadNow(1);
        benchmark::ClobberMemory();
        state.PauseTiming();
        opened.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(sceneMemory)
    ->Name("scene_memory/ours")
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(sceneReload)
    ->Name("scene_reload/ours")
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace lantern::bench

BENCHMARK_MAIN();
