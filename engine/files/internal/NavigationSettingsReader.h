#pragma once

#include "engine/core/Problem.h"
#include "engine/core/Value.h"
#include "engine/scene/NavigationSettings.h"

#include <optional>

namespace lantern {

// Reads a "navigation" member, the manifest's or a scene file's: an object with agentRadius,
// agentHeight, maxClimb and maxSlope, all optional. Problems are reported as
// "navigation.agentRadius: expected a positive number, got -1"; a bad member keeps its default.
// nullopt when the value is not an object at all.
std::optional<NavigationSettings> readNavigationSettings(const Value& value, FileProblems& problems);

} // namespace lantern
