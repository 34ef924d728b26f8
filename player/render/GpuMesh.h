#pragma once

#include "engine/assets/MeshData.h"
#include "player/render/gl/GlBuffer.h"
#include "player/render/gl/GlVertexArray.h"

#include <cstdint>
#include <vector>

namespace lantern {

// A mesh on the GPU: one interleaved vertex buffer (position, normal, uv), 32-bit indices and its
// sub-meshes. The vertex array holds the mesh's attributes; the instance attributes are pointed at
// the frame's instance buffer before each draw.
class GpuMesh {
public:
    // `id` tells meshes apart in the draw order (small, unique among the live ones).
    GpuMesh(const MeshData& mesh, std::uint32_t id);

    std::uint32_t id() const { return id_; }

    void bind() const { vertexArray_.bind(); }
    const std::vector<MeshData::SubMesh>& subMeshes() const { return subMeshes_; }
    const Bounds& bounds() const { return bounds_; }

private:
    GlVertexArray vertexArray_;
    GlBuffer vertices_;
    GlBuffer indices_;
    std::vector<MeshData::SubMesh> subMeshes_;
    Bounds bounds_;
    std::uint32_t id_;
};

} // namespace lantern
