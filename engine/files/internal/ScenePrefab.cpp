/*
 * Builds a template's object tree by handing its index to the scene document, and logs a problem
 * text only the first time this prefab meets it.
 */
#include "engine/files/internal/ScenePrefab.h"

#include "engine/core/Problem.h"
#include "engine/files/internal/SceneDocument.h"
#include "engine/scene/World.h"

namespace lantern {

GameObject* ScenePrefab::build(World& world, Scene& scene, GameObject* parent) const {
    const ProblemSink log = logSink(world.log());
    return document_->buildTemplate(index_, world, scene, parent, [&](const Problem& problem) {
        if (reported_.first(problem.text))
            log(problem);
    });
}

} // namespace lantern
