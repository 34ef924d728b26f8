#pragma once

#include "engine/core/Log.h"
#include "engine/files/Project.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/store/SettingsStore.h"
#include "fuzz/FuzzScratchFolder.h"
#include "game/GameTypes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lantern::fuzz {

// The project folder the manifests are read from, made once per process: two small scenes (one
// with a template) and a text resource, so that manifests naming them get past the file checks
// into the load.
inline const FuzzScratchFolder& manifestFuzzFolder() {
    static const FuzzScratchFolder folder("manifest");
    static const bool filled = [] {
        folder.write("scenes/Main Menu.json", R"({"objects": [
  {"name": "Canvas", "layer": "UI", "components": [{"type": "EventLog"}],
   "children": [{"name": "Play", "components": [{"type": "Button"}]}]},
  {"name": "Door", "tag": "Door", "position": [0, 0, 5]}]})");
        folder.write("scenes/Scene 1.json", R"({"objects": [{"name": "World", "layer": 8}],
  "templates": [{"name": "Crate", "children": [{"name": "Lid"}]}]})");
        folder.write("resources/Languages/en.txt", "hello=Hello\n");
        return true;
    }();
    (void)filled;
    return folder;
}

// One input: the bytes as project.json. An opened project configures an engine, loads its first
// scene and runs a frame, and is checked the way `lantern check` does.
inline int runManifestInput(const std::uint8_t* data, std::size_t size) {
    const FuzzScratchFolder& folder = manifestFuzzFolder();
    folder.write("project.json", std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<Problem> problems;
    std::unique_ptr<Project> project = Project::open(folder.path(), problems);
    if (!project)
        return 0;
    (void)project->setting("adUnitId");
    (void)project->readResource("Languages/en");
    (void)project->checkScenes(registerGameTypes);

    Log log;
    SettingsStore store(":memory:", log);
    Engine engine(log, store);
    registerGameTypes(engine.types());
    project->apply(engine);
    if (engine.scenes().sceneCount() > 0 && engine.scenes().loadNow(0))
        engine.frame(1.0 / 60.0);
    return 0;
}

} // namespace lantern::fuzz
