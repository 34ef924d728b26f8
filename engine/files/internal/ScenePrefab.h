#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/scene/Prefab.h"

#include <string>

namespace lantern {

class SceneDocument;

// A template of a scene file. Instantiating it builds its tree from the document's data; the
// problems found are written to the engine log, each text once, so a spawner does not flood it.
class ScenePrefab final : public Prefab {
public:
    ScenePrefab(std::string name, const SceneDocument& document, std::size_t index)
        : Prefab(std::move(name)), document_(&document), index_(index) {}

    GameObject* build(World& world, Scene& scene, GameObject* parent) const override;

private:
    const SceneDocument* document_;
    std::size_t index_;
    mutable ReportOnce reported_;
};

} // namespace lantern
