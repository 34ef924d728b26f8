#include "engine/files/internal/SceneCheck.h"

#include "engine/core/Log.h"
#include "engine/files/internal/SceneDocument.h"
#include "engine/files/internal/SceneNeedsCheck.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"

namespace lantern {

namespace {

// The warnings and errors of log lines [from, to), each named after `file` unless it names it.
void addLogged(const Log& log, std::size_t from, std::size_t to, const std::string& file,
               std::vector<Problem>& problems) {
    const std::string prefix = file + ": ";
    for (std::size_t i = from; i < to; ++i) {
        const LogLine& line = log.lines()[i];
        if (line.level != LogLevel::Info)
            problems.push_back(
                Problem{line.level == LogLevel::Error ? Problem::Severity::Error : Problem::Severity::Warning,
                        line.text.starts_with(prefix) ? line.text : prefix + line.text});
    }
}

} // namespace

std::vector<Problem> checkSceneFiles(const std::filesystem::path& folder,
                                     const std::vector<SceneListEntry>& scenes, const FileLimits& limits,
                                     Engine& engine, Log& log) {
    std::vector<Problem> problems;
    const ProblemSink collect = [&](const Problem& p) { problems.push_back(p); };
    World& world = engine.world();

    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const SceneListEntry& entry = scenes[i];
        if (entry.refused || !entry.foundAtOpen)
            continue; // reported when the manifest was read
        std::optional<std::string> text = readSceneFile(entry, folder, limits.maxFileBytes, collect);
        if (!text)
            continue;
        // A document of its own: the check must not leave its scratch objects in the shared one.
        std::shared_ptr<SceneDocument> document =
            SceneDocument::parse(entry.file, *text, collect, limits.maxListLength);
        if (!document)
            continue;
        log.clear();
        Scene& scene = world.createScene(entry.name, static_cast<int>(i));
        world.setActiveScene(&scene);
        std::vector<SceneDocument::NamingField> namingFields;
        document->buildScene(world, scene, collect, &namingFields);
        std::vector<Problem> needs;
        SceneNeedsCheck::check(scene, world, entry.file, namingFields, needs);
        // The lighting's problems keep their place among the logged lines: after those of the
        // scene's build, before those of its templates.
        const std::size_t loggedByBuild = log.lines().size();
        std::vector<Problem> lighting;
        engine.graphics().applySceneLighting(scene, [&](const Problem& p) { lighting.push_back(p); });
        for (std::size_t t = 0; t < document->templateCount(); ++t)
            document->buildTemplate(t, world, scene, nullptr, collect);
        world.unloadScene(scene);
        world.endOfFrame();
        // Anything the engine itself complained of while building belongs to this file, too.
        addLogged(log, 0, loggedByBuild, entry.file, problems);
        problems.insert(problems.end(), lighting.begin(), lighting.end());
        addLogged(log, loggedByBuild, log.lines().size(), entry.file, problems);
        problems.insert(problems.end(), needs.begin(), needs.end());
    }
    return problems;
}

} // namespace lantern
