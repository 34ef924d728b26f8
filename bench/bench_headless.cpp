// The headless player on a demo scene: one hour of game time (216,000 frames of 1/60 s) through
// Session and Engine::frame, timed as a whole. The baseline is real time (3600 s). "Scene 1" runs
// once with the settings file on disk, as the player runs, and once with the store in memory,
// which leaves the engine and the game's own work; "Scene 3" (combat: bodies, triggers, a
// navigation agent and the patrol) runs with the store in memory.

#include "bench/BenchSupport.h"
#include "player/Session.h"

#include <iostream>
#include <sstream>
#include <string>

namespace lantern::bench {
namespace {

constexpr std::int64_t kFrames = 216000;
constexpr double kDt = 1.0 / 60.0;

void playHour(benchmark::State& state, bool storeOnDisk, const char* sceneName) {
    for (auto _ : state) {
        state.PauseTiming();
        SessionOptions options;
        options.project = std::filesystem::path(LANTERN_SOURCE_DIR) / "demo";
        options.store =
            storeOnDisk ? benchFolder("headless") / "settings.db" : std::filesystem::path(":memory:");
        std::ostringstream err;
        auto session = Session::open(options, err);
        if (!session || !session->start()) {
            state.SkipWithError(("cannot open the demo: " + err.str()).c_str());
            return;
        }
        session->log().setCapacity(256);
        Engine& engine = session->engine();
        const auto scene = engine.scenes().buildIndexOf(sceneName);
        if (!scene || !engine.scenes().loadNow(*scene)) {
            state.SkipWithError((std::string("cannot load ") + sceneName).c_str());
            return;
        }
        state.ResumeTiming();
        for (std::int64_t frame = 0; frame < kFrames; ++frame)
            engine.frame(kDt);
        benchmark::ClobberMemory();
        state.PauseTiming();
        state.counters["objects"] = static_cast<double>(engine.world().objectCount());
        state.counters["game_s"] = engine.time().gameTime();
        session.reset();
        state.ResumeTiming();
    }
}

BENCHMARK_CAPTURE(playHour, disk, true, "Scene 1")
    ->Name("headless_hour/disk_store")
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(playHour, memory, false, "Scene 1")
    ->Name("headless_hour/memory_store")
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(playHour, combat, false, "Scene 3")
    ->Name("headless_hour/combat_scene")
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();

} // namespace
} // namespace lantern::bench

BENCHMARK_MAIN();
