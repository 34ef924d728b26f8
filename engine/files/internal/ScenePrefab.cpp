#include "engine/files/internal/ScenePrefab.h"

#include "engine/core/Log.h"
#include "engine/files/internal/SceneDocument.h"
#include "engine/scene/World.h"

namespace lantern {

GameObject* ScenePrefab::build(World& world, Scene& scene, GameObject* parent) const {
    return document_->buildTemplate(index_, world, scene, parent, [&](const Problem& problem) {
        if (!reported_.insert(problem.text).second)
            return;
        if (problem.severity == Problem::Severity::Error)
            world.log().error(problem.text);
        else
            world.log().warning(problem.text);
    });
}

} // namespace lantern
