#pragma once

#include "engine/core/Problem.h"
#include "engine/files/internal/SceneDocument.h"

#include <string>
#include <vector>

namespace lantern {

class World;
struct Scene;

// What `lantern check` finds in a built scene beyond what loading reports: fields naming tags or
// layers the project does not define, and behaviours missing what their type says they need (a
// component on their object, a tag, a body that could enter their trigger). Warnings: the scene
// runs, but the behaviour does nothing. A line about a name gives where its field is written, from
// `namingFields` (SceneDocument::buildScene).
class SceneNeedsCheck {
public:
    static void check(const Scene& scene, const World& world, const std::string& file,
                      const std::vector<SceneDocument::NamingField>& namingFields,
                      std::vector<Problem>& problems);
};

} // namespace lantern
