#pragma once

#include "engine/core/Problem.h"
#include "engine/core/Value.h"
#include "engine/files/FileLimits.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

class Engine;
class TypeRegistry;

// A game project: a folder with project.json (the manifest), one JSON file per scene under
// scenes/, and resources/ for text resources loaded by path.
class Project {
public:
    // Reads the manifest; every problem found goes to `sink` as it is found, named after the
    // manifest and the member ("project.json: navigation.agentRadius: ..."). Returns nullptr only
    // when the manifest cannot be used at all (missing, over the size cap, or not JSON). Every file
    // of the project is read within `limits`, at open and at every later load.
    static std::unique_ptr<Project> open(const std::filesystem::path& folder, const ProblemSink& sink,
                                         const FileLimits& limits = {});
    // The same, with the problems appended to `problems`.
    static std::unique_ptr<Project> open(const std::filesystem::path& folder, std::vector<Problem>& problems,
                                         const FileLimits& limits = {});
    ~Project();

    const std::string& name() const;
    const std::filesystem::path& folder() const;
    const std::vector<std::string>& sceneNames() const;

    // Configures an engine from the manifest: tags, layers, fixed step, input settings, assets
    // and data assets, materials (each engine gets its own), the display and quality levels, the text
    // resources (read as readResource does) and the scene list, whose entries read their scene files when
    // loaded (problems then go to the engine log as errors, and the rest of the scene still loads).
    void apply(Engine& engine) const;

    // The manifest's free-form "settings" member by name; a null Value when absent.
    const Value& setting(std::string_view name) const;

    // A text resource by path under resources/: "Languages/en" reads resources/Languages/en.txt.
    // nullopt when missing, over the size cap, or when the file would lie outside the resources
    // folder or the project (a resources/ folder linked out of the project counts).
    std::optional<std::string> readResource(std::string_view path) const;

    // Reads every scene without running it and returns every problem found.
    std::vector<Problem> checkScenes() const;
    // The same, with the game's component types registered by `registerTypes` as well as the
    // engine's, so that scenes using them can be checked. Each scene is built (never brought up)
    // into a scratch engine, and each of its templates once.
    std::vector<Problem> checkScenes(const std::function<void(TypeRegistry&)>& registerTypes) const;

    struct Data;

private:
    explicit Project(std::unique_ptr<Data> data);
    std::unique_ptr<Data> data_;
};

} // namespace lantern
