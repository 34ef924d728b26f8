#pragma once

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/files/Project.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/store/SettingsStore.h"
#include "game/GameTypes.h"
#include "player/InputScript.h"
#include "player/ScriptPlayer.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifndef LANTERN_SOURCE_DIR
#error "LANTERN_SOURCE_DIR must name the source folder (the demo project is the scripts' stage)"
#endif

namespace lantern::fuzz {

// Frames a parsed script is played for: enough for the demo's menu clicks to load a scene and for
// the pause menu to open, few enough to keep an input well under a millisecond or two.
inline constexpr std::int64_t kScriptFuzzFrames = 40;

// The demo project, read once per process; nullptr if it is missing (then only parsing is fuzzed).
inline const Project* scriptFuzzProject() {
    static std::unique_ptr<Project> project = [] {
        std::vector<Problem> problems;
        return Project::open(std::filesystem::path(LANTERN_SOURCE_DIR) / "demo", problems);
    }();
    return project.get();
}

// One input: the bytes as an input script. A script that parses is played against the demo from its
// main menu for a few frames at 1/60 s, dumps included, as `lantern run --script` would.
inline int runScriptInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    std::optional<InputScript> script = InputScript::parse(text, "fuzz.txt", errors);
    const Project* project = scriptFuzzProject();
    if (!script || !project)
        return 0;

    ScriptPlayer player(std::move(*script));
    Log log;
    SettingsStore store(":memory:", log);
    Engine engine(log, store);
    registerGameTypes(engine.types());
    project->apply(engine);
    player.writeStoreLines(store);
    if (!engine.scenes().loadNow(0))
        return 0;
    std::size_t printed = 0;
    const ScriptPlayer::Print print = [&printed](const std::string& line, std::optional<LineMoment>) {
        printed += line.size();
    };
    for (std::int64_t frame = 1; frame <= kScriptFuzzFrames && !player.finished(); ++frame) {
        player.beforeFrame(engine, frame, print);
        engine.frame(1.0 / 60.0);
        player.afterFrame(engine, frame, print);
        if (engine.app().quitRequested() || player.ended())
            break;
    }
    return 0;
}

} // namespace lantern::fuzz
