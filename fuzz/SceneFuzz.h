#pragma once

#include "engine/core/Log.h"
#include "engine/files/Project.h"
#include "engine/files/internal/SceneDocument.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "fuzz/FuzzScratchFolder.h"
#include "game/GameTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lantern::fuzz {

// The manifest the scene inputs are loaded under: the demo's tags, layers and input settings, so that
// the game's own scenes (the seeds) load cleanly and mutations of them reach deep.
inline constexpr const char* kSceneFuzzManifest = R"({
  "name": "Fuzz",
  "scenes": ["Main Menu", "Scene 1", "Scene 2", "Scene 3"],
  "tags": ["Interact", "InteractItem", "Door"],
  "layers": {"8": "SettingsManager"},
  "input": {"buttons": {"Fire3": ["LeftShift", "Mouse2", "JoystickButton2"]}, "useDefaults": true}
})";

// The project is read once per process; only the scene bytes change from input to input.
inline const Project& sceneFuzzProject() {
    static FuzzScratchFolder folder("scene");
    static std::unique_ptr<Project> project = [] {
        folder.write("project.json", kSceneFuzzManifest);
        std::vector<Problem> problems;
        return Project::open(folder.path(), problems);
    }();
    return *project;
}

// One input: the bytes as a scene file, parsed in memory and loaded through the scene list the way a
// project's scene is (every entry of the list builds from the same bytes, so behaviours that load
// another scene load it again). Then a few frames, a click on every button (their hooks call
// operations), each template instantiated once, and the engine torn down.
inline int runSceneInput(const std::uint8_t* data, std::size_t size) {
    const Project& project = sceneFuzzProject();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::shared_ptr<SceneDocument>> documents; // outlive the engine: fields point at templates

    Log log;
    const ProblemSink sink = [&log](const Problem& problem) {
        if (problem.severity == Problem::Severity::Error)
            log.error(problem.text);
        else
            log.warning(problem.text);
    };
    // Declared after everything the scene list's builders refer to, so it goes first.
    SettingsStore store(":memory:", log);
    Engine engine(log, store);
    registerGameTypes(engine.types());
    project.apply(engine);

    std::vector<SceneEntry> entries;
    for (const std::string& name : project.sceneNames())
        entries.push_back({name, [&, name](World& world, Scene& scene) {
                               auto document = SceneDocument::parse("scenes/" + name + ".json", text, sink);
                               if (!document)
                                   return false;
                               documents.push_back(document);
                               return document->buildScene(world, scene, sink);
                           }});
    engine.scenes().setSceneList(std::move(entries));
    if (!engine.scenes().loadNow(0) || documents.empty())
        return 0;

    engine.frame(1.0 / 60.0);
    std::vector<Ref<Button>> buttons;
    for (Button* button : engine.world().findObjectsOfType<Button>(true))
        buttons.emplace_back(button);
    for (const Ref<Button>& button : buttons)
        if (button)
            button->click();
    engine.frame(1.0 / 60.0);

    const std::shared_ptr<SceneDocument> first = documents.front();
    for (std::size_t i = 0; i < first->templateCount(); ++i)
        engine.world().instantiate(first->templateAt(i), Vec3(1.0f, 2.0f, 3.0f),
                                   Quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine.frame(1.0 / 60.0);
    return 0;
}

} // namespace lantern::fuzz
