#pragma once

#include "engine/assets/MeshData.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"

#include <array>
#include <string_view>
#include <vector>

namespace lantern {

enum class MeshPreset { None, Plane, Quad, Cube };
template <> struct EnumNames<MeshPreset> {
    static constexpr std::string_view typeName = "mesh";
    static constexpr std::array<std::string_view, 4> names{"None", "Plane", "Quad", "Cube"};
};

// The mesh of a renderer's object, as far as game code reads it: vertices and normals in local
// space. A preset fills them when the scene gives none: "Plane" is 10 x 10 units in XZ facing +Y
// (11 x 11 vertices, the first at (5, 0, 5)), "Quad" 1 x 1 in XY facing -Z, "Cube" the unit cube
// (24 vertices, 4 per face). Vertices and normals given in the scene win over the preset.
class MeshFilter : public Component {
public:
    static constexpr bool runsInEditMode = true;

    MeshPreset mesh = MeshPreset::None;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;

    // The scene's vertices (or normals) when it gives any, else the preset's (empty for None).
    const std::vector<Vec3>& meshVertices() const;
    const std::vector<Vec3>& meshNormals() const;
    // The triangles a renderer on this object draws: the preset's (empty for None).
    MeshPtr meshData() const;

    static void reflect(TypeBuilder<MeshFilter>& t) {
        t.field("mesh", &MeshFilter::mesh)
            .field("vertices", &MeshFilter::vertices)
            .field("normals", &MeshFilter::normals);
    }
};

// A preset's mesh, built once per process (None gives an empty one).
MeshPtr presetMesh(MeshPreset preset);
// A preset's vertices and normals.
const std::vector<Vec3>& presetVertices(MeshPreset preset);
const std::vector<Vec3>& presetNormals(MeshPreset preset);

} // namespace lantern
