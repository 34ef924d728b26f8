#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Problem.h"
#include "engine/core/Value.h"

#include <filesystem>
#include <vector>

namespace lantern {

// Reads the manifest's "assets" member (docs/scene-format.md): the kinds "textures", "sprites",
// "meshes", "clips" and "fonts", each an object of asset name to a file path under the project's
// assets/ folder or to an object ({"file": ..., and the members of its kind}). Sizes, lengths and
// meshes come from the files, read now (images by their headers); a size or length also written
// is checked against the file. An asset without a file keeps the size or length it is given.
// Malformed members are errors and keep their defaults; a file that is missing, unreadable,
// unsupported, oversized or broken is a warning (the game runs on with a stand-in), and its asset
// is still listed.
std::vector<AssetInfo> readAssets(const Value& v, const std::filesystem::path& folder,
                                  FileProblems& problems);

} // namespace lantern
