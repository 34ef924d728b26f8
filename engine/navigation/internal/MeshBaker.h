#pragma once

#include "engine/navigation/Navigation.h"
#include "engine/navigation/internal/StaticGeometry.h"

#include <vector>

namespace lantern {

class Log;

// Bakes triangles into the data of a one-tile Detour navigation mesh (what dtNavMesh::init takes),
// for agents of the given (already checked) settings. Cells are a third of the agent radius, at
// least 0.05 units; a level that would need more than 1024 x 1024 of them is baked with coarser
// cells, with a warning. Empty, with a warning, when there is nowhere to walk or the bake fails.
std::vector<unsigned char> bakeNavMeshData(const StaticGeometry& geometry, const NavigationSettings& settings,
                                           Log& log);

} // namespace lantern
