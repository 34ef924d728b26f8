#pragma once

#include "engine/assets/MeshData.h"
#include "engine/scene/FieldCodec.h"

#include <array>
#include <string_view>
#include <vector>

namespace lantern {

// The meshes every project has, by name. Their sizes match the colliders' unit shapes, so a
// preset and the collider of the same name on one object fit each other at any scale: "Plane"
// 10 x 10 units in XZ facing +Y (11 x 11 vertices, the first at (5, 0, 5)), "Quad" 1 x 1 in XY
// facing -Z, "Cube" the unit cube (24 vertices, 4 per face), "Sphere" of diameter 1, "Capsule" of
// height 2 and radius 0.5 along Y (as CapsuleCollider's defaults), "Cylinder" of height 2 and radius
// 0.5 along Y, capped.
enum class MeshPreset { None, Plane, Quad, Cube, Sphere, Capsule, Cylinder };
template <> struct EnumNames<MeshPreset> {
    static constexpr std::string_view typeName = "mesh";
    static constexpr std::array<std::string_view, 7> names{"None",   "Plane",   "Quad",    "Cube",
                                                           "Sphere", "Capsule", "Cylinder"};
};

// A preset's mesh, built once per process (None gives an empty one).
MeshPtr presetMesh(MeshPreset preset);
// A preset's vertices and normals.
const std::vector<Vec3>& presetVertices(MeshPreset preset);
const std::vector<Vec3>& presetNormals(MeshPreset preset);

} // namespace lantern
