#pragma once

#include "engine/core/Problem.h"
#include "engine/core/Value.h"
#include "engine/physics/PhysicsWorld.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lantern {

// The manifest's "physics" member as read. The layer pairs that do not collide are kept by name
// until the manifest's layers are known (the member may come before "layers").
struct PhysicsManifest {
    struct LayerPair {
        std::string names[2];
        std::string where;         // "physics.ignoreLayerCollisions[1]"
        TextPosition positions[2]; // of the names, for messages
    };
    PhysicsSettings settings;
    std::vector<LayerPair> ignoredLayerPairs;
};

// Reads "physics": {"gravity": [x, y, z], "queriesHitTriggers": bool, "ignoreLayerCollisions":
// [[layer, layer], ...]}, every member optional; a bad member keeps its default. nullopt when the
// value is not an object at all.
std::optional<PhysicsManifest> readPhysics(const Value& v, FileProblems& problems);

// Applies the ignored pairs whose layers are both defined (built in or by `layers`) to the
// settings; an undefined layer is reported.
void resolveIgnoredLayerPairs(PhysicsManifest& physics,
                              const std::vector<std::pair<int, std::string>>& layers, FileProblems& problems);

// Reads "fixedTimestep": the seconds of one physics step, 0.001..1. nullopt when refused.
std::optional<float> readFixedTimestep(const Value& v, FileProblems& problems);

} // namespace lantern
