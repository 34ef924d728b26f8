// The headless player on a demo scene: one hour of game time (216,000 frames of 1/60 s) through
// Session and Engine::frame, timed as a whole. The baseline is real time (3600 s). The scene is
// reached as a player reaches it: the main menu starts, and its "New Game" button (or, with the
// scene saved in the store, "Continue") is clicked. "Scene 1" runs once with the settings file on
// disk, as the player runs, and once with the store in memory, which leaves the engine and the
// game's own work; "Scene 3" (combat: bodies, triggers, a navigation agent and the patrol) runs
// with the store in memory.

#include "bench/BenchSupport.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "player/Session.h"

#include <iostream>
#include <sstream>
#include <string>

namespace lantern::bench {
namespace {

constexpr std::int64_t kFrames = 216000;
constexpr double kDt = 1.0 / 60.0;
// Menu frames before the click (the menu's first frames run) and most frames the load may take.
constexpr int kMenuFrames = 5;
constexpr int kLoadFrames = 600;

// From the main menu to the scene, as a player gets there; false when it never loads.
bool enterThroughMenu(Engine& engine, SettingsStore& store, const char* sceneName) {
    const auto scene = engine.scenes().buildIndexOf(sceneName);
    if (!scene)
        return false;
    // "New Game" starts Scene 1; any other scene is the one "Continue" goes back to.
    const bool newGame = *scene == engine.scenes().buildIndexOf("Scene 1");
    if (!newGame)
        store.setInt("SavedScene", static_cast<int>(*scene));
    for (int frame = 0; frame < kMenuFrames; ++frame)
        engine.frame(kDt);
    GameObject* button = engine.world().findByPath(newGame ? "Canvas/New Game" : "Canvas/Continue", true);
    Button* clickable = button ? button->getComponent<Button>() : nullptr;
    if (!clickable || !clickable->click())
        return false;
    for (int frame = 0; frame < kLoadFrames; ++frame) {
        engine.frame(kDt);
        if (const Scene* active = engine.scenes().activeScene(); active && active->buildIndex == *scene)
            return true;
    }
    return false;
}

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
        if (!enterThroughMenu(engine, session->store(), sceneName)) {
            state.SkipWithError((std::string("the main menu did not load ") + sceneName).c_str());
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
