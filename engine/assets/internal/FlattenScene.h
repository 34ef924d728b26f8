#pragma once

#include "engine/assets/MeshData.h"

#include <optional>
#include <string>
#include <string_view>

struct aiScene;

namespace lantern {

// An imported glTF scene as one mesh in the engine's space (see readMesh in MeshFile.h): glTF is
// right-handed with its models' fronts facing +Z, the engine left-handed with +Z forward, so X is
// mirrored (a model's front stays at the engine's forward) and each triangle's winding reversed to
// keep it facing where it faced. Texture coordinates keep glTF's (0, 0) at the image's top left.
std::optional<MeshData> flattenScene(const aiScene& scene, std::string_view node, std::string& error);

} // namespace lantern
