/*
 * Uploads mesh data once, in the constructor, and records the whole layout in a vertex array, so
 * that drawing needs only bind and the sub-meshes' index ranges. Vertices are interleaved and
 * indices checked on the CPU first; the sub-meshes kept describe the filtered indices, not the
 * source's.
 */
#include "player/render/GpuMesh.h"

#include "player/render/SceneShaders.h"

#include <algorithm>

namespace lantern {

namespace {

constexpr int kFloatsPerVertex = 8; // position, normal, uv

} // namespace

GpuMesh::GpuMesh(const MeshData& mesh, std::uint32_t id) : bounds_(mesh.bounds), id_(id) {
    const std::size_t count = mesh.positions.size();
    std::vector<float> interleaved;
    interleaved.reserve(count * kFloatsPerVertex);
    for (std::size_t i = 0; i < count; ++i) {
        // Normals and uvs may be fewer than positions: a missing normal points up and a missing uv
        // is zero.
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0.0f, 1.0f, 0.0f);
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
        const Vec3& p = mesh.positions[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // Indices past the vertices would read beyond the buffer: such triangles are dropped.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    for (const MeshData::SubMesh& sub : mesh.subMeshes) {
        // Starts where the filtered list now ends: if a first sub-mesh of 6 indices loses one
        // triangle, the second starts at 3.
        MeshData::SubMesh kept{static_cast<std::uint32_t>(indices.size()), 0, sub.materialSlot};
        const std::size_t end = std::min<std::size_t>(
            mesh.indices.size(), static_cast<std::size_t>(sub.firstIndex) + sub.indexCount);
        // Only whole triangles are taken, so 7 indices give two triangles and the last index is
        // ignored.
        for (std::size_t t = sub.firstIndex; t + 3 <= end; t += 3) {
            const std::uint32_t* corner = &mesh.indices[t];
            if (corner[0] >= count || corner[1] >= count || corner[2] >= count)
                continue;
            indices.insert(indices.end(), corner, corner + 3);
            kept.indexCount += 3;
        }
        if (kept.indexCount > 0)
            subMeshes_.push_back(kept);
    }

    vertexArray_ = GlVertexArray::make();
    vertexArray_.bind();
    vertices_ = GlBuffer::make();
    vertices_.upload(GL_ARRAY_BUFFER, interleaved.data(), interleaved.size() * sizeof(float), GL_STATIC_DRAW);
    // 32 bytes a vertex, with the normal at byte 12 and the uv at byte 24.
    const GLsizei stride = sizeof(float) * kFloatsPerVertex;
    glEnableVertexAttribArray(attributes::kPosition);
    glVertexAttribPointer(attributes::kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(attributes::kNormal);
    glVertexAttribPointer(attributes::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(sizeof(float) * 3));
    glEnableVertexAttribArray(attributes::kUv);
    glVertexAttribPointer(attributes::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(sizeof(float) * 6));
    // Per instance: divisor 1 on every column of the matrices and on the colour.
    for (GLuint a = attributes::kModel; a <= attributes::kColor; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    indices_ = GlBuffer::make();
    // The element buffer binding belongs to the vertex array, so this upload must come before the
    // array is unbound.
    indices_.upload(GL_ELEMENT_ARRAY_BUFFER, indices.data(), indices.size() * sizeof(std::uint32_t),
                    GL_STATIC_DRAW);
    glBindVertexArray(0);
}

} // namespace lantern
