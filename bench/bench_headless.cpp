// The headless player on the demo's "Scene 1": one hour of game time (216,000 frames of 1/60 s)
// through Session and Engine::frame, timed as a whole. The baseline is real time (3600 s).
// Run once with the settings file on disk, as the player runs, and once with the store in
// memory, which leaves the engine and the game's own work.

#include "bench/BenchSupport.h"
#include "player/Session.h"

#include <iostream>
#include <sstream>

namespace lantern::bench {
namespace {

constexpr std::int64_t kFrames = 216000;
constexpr double kDt = 1.0 / 60.0;

void playHour(benchmark::State& state, bool storeOnDisk) {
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
        const auto scene = engine.scenes().buildIndexOf("Scene 1");
        if (!scene || !engine.scenes().loadNow(*scene)) {
            state.SkipWithError("cannot load Scene 1");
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

BENCHMARK_CAPTURE(playHour, disk, true)
    ->Name("headless_hour/disk_store")
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(playHour, memory, false)
    ->Name("headless_hour/memory_store")
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();

} // namespace
} // namespace lantern::bench

BENCHMARK_MAIN();
