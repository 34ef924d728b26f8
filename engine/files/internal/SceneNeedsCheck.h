#pragma once

#include "engine/core/Problem.h"

#include <string>
#include <vector>

namespace lantern {

class World;
struct Scene;

// What `lantern check` finds in a built scene beyond what loading reports: fields naming tags or
// layers the project does not define, and behaviours missing what their type says they need (a
// component on their object, a tag, a body that could enter their trigger). Warnings: the scene
// runs, but the behaviour does nothing.
class SceneNeedsCheck {
public:
    static void check(const Scene& scene, const World& world, const std::string& file,
                      std::vector<Problem>& problems);
};

} // namespace lantern
