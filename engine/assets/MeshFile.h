#pragma once

#include "engine/assets/MeshData.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lantern {

// Caps on the models a project may hold: a million vertices and triangles is some fifty times
// what a phone game draws for a whole scene, and a model of that size fits in 64 MiB of glTF.
constexpr std::uintmax_t kMaxMeshFileBytes = 64u << 20; // bytes: the .gltf or .glb, and each buffer file
constexpr std::size_t kMaxMeshVertices = 1'000'000;     // once the model's parts are put together
constexpr std::size_t kMaxMeshTriangles = 1'000'000;

// Whether a file name has a model extension the reader takes: .gltf or .glb (any case). Only
// these reach the importer, so no other of its formats reads a project's files.
bool isMeshFileName(const std::filesystem::path& file);

// Reads a glTF 2.0 model (.gltf with the buffer files it names, or .glb) into one mesh in the
// engine's space: every node's triangles moved by the node's transform and those above it
// (flattened), or, when `node` is given, that node's and those below it, in the node's own space.
// One sub-mesh per material the triangles use, in the order of the file's materials, its slot the
// sub-mesh's place (a model using materials 0 and 3 has slots 0 and 1). Every file is opened
// through AssetFile with `root` as the project folder. Nullopt with `error` set (what is wrong,
// without the path) when the model cannot be read, holds no triangles or passes the caps.
std::optional<MeshData> readMesh(const std::filesystem::path& root, const std::filesystem::path& file,
                                 std::string_view node, std::string& error);

// The same from bytes held in memory: a .glb when `binary`, else a .gltf, which may name no other
// file (only buffers written inside it, as data: URIs).
std::optional<MeshData> decodeMesh(std::string_view bytes, bool binary, std::string_view node,
                                   std::string& error);

} // namespace lantern
