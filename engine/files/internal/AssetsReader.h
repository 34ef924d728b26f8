#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Problem.h"
#include "engine/core/Value.h"

#include <vector>

namespace lantern {

// Reads the manifest's "assets" member: {"textures": {name: {"width": px, "height": px}},
// "sprites": {...the same...}, "clips": {name: {"length": seconds}}}. An entry with a bad size or
// length is still listed, with that member left at its default.
std::vector<AssetInfo> readAssets(const Value& v, FileProblems& problems);

} // namespace lantern
