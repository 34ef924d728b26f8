#pragma once

#include "engine/assets/Assets.h"
#include "engine/assets/MeshData.h"
#include "engine/core/Math.h"
#include "engine/render/MeshPresets.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"

#include <string>
#include <string_view>
#include <vector>

namespace lantern {

// What a mesh filter shows: a preset, or a mesh asset of the project (which then wins). Code sets
// either as before: `filter->mesh = MeshPreset::Cube`.
struct MeshSource {
    MeshPreset preset = MeshPreset::None;
    MeshAsset asset;

    MeshSource() = default;
    // Not explicit: a preset or a mesh asset is a mesh source wherever one is wanted.
    MeshSource(MeshPreset p) : preset(p) {}
    MeshSource(MeshAsset a) : asset(std::move(a)) {}
    friend bool operator==(const MeshSource& a, const MeshSource& b) = default;
};

// In data, one name: a preset's ("Cube"), looked for first, else a mesh asset's ("crate"). An asset
// named like a preset cannot be reached this way, which the manifest's reader reports.
template <> struct FieldCodec<MeshSource> {
    static std::string_view name() { return "mesh"; }
    static bool read(MeshSource& out, const Value& v, FieldContext& ctx);
    static std::string format(const MeshSource& source);
};

// The mesh of a renderer's object: the triangles the renderer draws, and the vertices and normals
// in local space that game code reads. Vertices and normals given in the scene win over the mesh's
// for those readers (the triangles stay the mesh's).
class MeshFilter : public Component {
public:
    static constexpr bool runsInEditMode = true;

    MeshSource mesh;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;

    // The scene's vertices (or normals) when it gives any, else the mesh's (empty for None, and for
    // a mesh asset whose file could not be read); valid until `mesh` or these fields change.
    const std::vector<Vec3>& meshVertices() const;
    const std::vector<Vec3>& meshNormals() const;
    // The triangles a renderer on this object draws: the mesh asset's when one is named and read,
    // an empty mesh for one that could not be read (the renderer draws its stand-in), else the
    // preset's (empty for None).
    MeshPtr meshData() const;

    static void reflect(TypeBuilder<MeshFilter>& t) {
        t.describe("The mesh a renderer draws, and the local vertices and normals game code reads.");
        t.field("mesh", &MeshFilter::mesh, "a built-in shape or a mesh asset of the project")
            .field("vertices", &MeshFilter::vertices, "local vertices game code reads instead of the mesh's")
            .field("normals", &MeshFilter::normals, "local normals game code reads instead of the mesh's");
    }
};

} // namespace lantern
