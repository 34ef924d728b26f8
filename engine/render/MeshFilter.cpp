/*
 * Turns a mesh name into a preset or asset and back, then resolves that source to the triangles,
 * vertices and normals that readers get.
 */
#include "engine/render/MeshFilter.h"

#include <fmt/format.h>

namespace lantern {

bool FieldCodec<MeshSource>::read(MeshSource& out, const Value& v, FieldContext& ctx) {
    if (v.isString())
        for (std::size_t i = 0; i < EnumNames<MeshPreset>::names.size(); ++i)
            if (v.asString() == EnumNames<MeshPreset>::names[i]) {
                // The index is cast straight to the enum, so names must follow the enumerators'
                // order.
                out = MeshSource(static_cast<MeshPreset>(i));
                return true;
            }
    if (!v.isString()) {
        ctx.error(fmt::format("expected a mesh preset or mesh asset name, got {}", v.kindName()));
        return false;
    }
    auto info = readAsset(AssetKind::Mesh, v, ctx);
    if (!info)
        return false;
    out = MeshSource(MeshAsset(std::move(info)));
    return true;
}

std::string FieldCodec<MeshSource>::format(const MeshSource& source) {
    return source.asset ? Value(source.asset.name()).toText() : FieldCodec<MeshPreset>::format(source.preset);
}

MeshPtr MeshFilter::meshData() const {
    // Static because meshVertices and meshNormals return references into this mesh after their own
    // pointer to it is gone.
    static const MeshPtr unread = std::make_shared<const MeshData>();
    if (const AssetInfo* asset = mesh.asset.info())
        return asset->mesh ? asset->mesh : unread;
    return presetMesh(mesh.preset);
}

const std::vector<Vec3>& MeshFilter::meshVertices() const {
    return vertices.empty() ? meshData()->positions : vertices;
}

// Chosen apart from the vertices: a filter giving only vertices still returns the mesh's normals,
// so the two lengths can differ.
const std::vector<Vec3>& MeshFilter::meshNormals() const {
    return normals.empty() ? meshData()->normals : normals;
}

} // namespace lantern
