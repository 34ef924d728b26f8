#include "engine/render/MeshFilter.h"

namespace lantern {

namespace {

// Closes a mesh built of positions, normals, uvs and indices: one sub-mesh, and the bounds.
MeshPtr finish(MeshData mesh) {
    mesh.subMeshes.push_back({0, static_cast<std::uint32_t>(mesh.indices.size()), 0});
    if (!mesh.positions.empty()) {
        mesh.bounds = {mesh.positions.front(), mesh.positions.front()};
        for (const Vec3& p : mesh.positions) {
            mesh.bounds.min = glm::min(mesh.bounds.min, p);
            mesh.bounds.max = glm::max(mesh.bounds.max, p);
        }
    }
    return std::make_shared<const MeshData>(std::move(mesh));
}

// Two triangles over the quad a, b, c, d (corners in order round its edge), wound clockwise as
// seen from the side the normals face.
void addQuad(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// 10 x 10 units in XZ, 10 x 10 cells; rows run from +Z to -Z and columns from +X to -X, so the
// first vertex is the (5, 0, 5) corner.
MeshPtr makePlane() {
    MeshData mesh;
    constexpr int kCells = 10;
    constexpr float kHalf = 5.0f; // world units
    for (int row = 0; row <= kCells; ++row)
        for (int column = 0; column <= kCells; ++column) {
            mesh.positions.emplace_back(kHalf - static_cast<float>(column), 0.0f,
                                        kHalf - static_cast<float>(row));
            mesh.normals.emplace_back(0.0f, 1.0f, 0.0f);
            mesh.uvs.emplace_back(1.0f - static_cast<float>(column) / kCells,
                                  static_cast<float>(row) / kCells);
        }
    const auto at = [](int row, int column) {
        return static_cast<std::uint32_t>(row * (kCells + 1) + column);
    };
    for (int row = 0; row < kCells; ++row)
        for (int column = 0; column < kCells; ++column)
            addQuad(mesh, at(row, column), at(row + 1, column), at(row + 1, column + 1), at(row, column + 1));
    return finish(std::move(mesh));
}

MeshPtr makeQuad() {
    MeshData mesh;
    mesh.positions = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}};
    mesh.normals.assign(4, Vec3(0.0f, 0.0f, -1.0f));
    mesh.uvs = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    addQuad(mesh, 0, 2, 3, 1);
    return finish(std::move(mesh));
}

// Four vertices per face, so each face has its own normal.
MeshPtr makeCube() {
    MeshData mesh;
    const Vec3 faces[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : faces) {
        // Two axes across the face.
        const Vec3 u = n.x != 0.0f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
        const Vec3 v = glm::cross(n, u);
        const auto first = static_cast<std::uint32_t>(mesh.positions.size());
        for (const Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
            mesh.positions.push_back(0.5f * (n + corner.x * u + corner.y * v));
            mesh.normals.push_back(n);
            mesh.uvs.emplace_back(0.5f * (corner.x + 1.0f), 0.5f * (1.0f - corner.y));
        }
        // (u, v, n) is a right-handed triple of axes, so u then v turns clockwise seen from outside.
        addQuad(mesh, first, first + 1, first + 3, first + 2);
    }
    return finish(std::move(mesh));
}

} // namespace

MeshPtr presetMesh(MeshPreset kind) {
    static const MeshPtr none = std::make_shared<const MeshData>();
    static const MeshPtr plane = makePlane();
    static const MeshPtr quad = makeQuad();
    static const MeshPtr cube = makeCube();
    switch (kind) {
    case MeshPreset::Plane:
        return plane;
    case MeshPreset::Quad:
        return quad;
    case MeshPreset::Cube:
        return cube;
    case MeshPreset::None:
        break;
    }
    return none;
}

const std::vector<Vec3>& presetVertices(MeshPreset kind) {
    return presetMesh(kind)->positions;
}

const std::vector<Vec3>& presetNormals(MeshPreset kind) {
    return presetMesh(kind)->normals;
}

MeshPtr MeshFilter::meshData() const {
    return presetMesh(mesh);
}

const std::vector<Vec3>& MeshFilter::meshVertices() const {
    return vertices.empty() ? presetVertices(mesh) : vertices;
}

const std::vector<Vec3>& MeshFilter::meshNormals() const {
    return normals.empty() ? presetNormals(mesh) : normals;
}

} // namespace lantern
