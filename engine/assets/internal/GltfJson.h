#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lantern {

// The importer parses glTF's JSON recursively, one stack frame per level of nesting, so a file of
// nothing but '[' would overflow the stack; no real model nests anywhere near this deep.
constexpr int kMaxGltfJsonDepth = 128;

// What keeps a glTF file's JSON (a .gltf whole; a .glb's first chunk) from the importer: nesting
// deeper than the cap. Nullopt when it may be parsed; the rest of the checking is the importer's.
std::optional<std::string> gltfJsonProblem(std::string_view bytes, bool binary);

} // namespace lantern
