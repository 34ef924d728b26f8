#include "engine/render/MeshFilter.h"

namespace lantern {

namespace {

struct PresetMesh {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
};

// 10 x 10 units in XZ, 10 x 10 cells; rows run from +Z to -Z and columns from +X to -X, so the
// first vertex is the (5, 0, 5) corner.
PresetMesh makePlane() {
    PresetMesh mesh;
    constexpr int kCells = 10;
    constexpr float kHalf = 5.0f; // world units
    for (int row = 0; row <= kCells; ++row)
        for (int column = 0; column <= kCells; ++column) {
            mesh.vertices.emplace_back(kHalf - static_cast<float>(column), 0.0f,
                                       kHalf - static_cast<float>(row));
            mesh.normals.emplace_back(0.0f, 1.0f, 0.0f);
        }
    return mesh;
}

PresetMesh makeQuad() {
    PresetMesh mesh;
    mesh.vertices = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}};
    mesh.normals.assign(4, Vec3(0.0f, 0.0f, -1.0f));
    return mesh;
}

// Four vertices per face, so each face has its own normal.
PresetMesh makeCube() {
    PresetMesh mesh;
    const Vec3 faces[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : faces) {
        // Two axes across the face.
        const Vec3 u = n.x != 0.0f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
        const Vec3 v = glm::cross(n, u);
        for (const Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
            mesh.vertices.push_back(0.5f * (n + corner.x * u + corner.y * v));
            mesh.normals.push_back(n);
        }
    }
    return mesh;
}

const PresetMesh& preset(MeshPreset kind) {
    static const PresetMesh none;
    static const PresetMesh plane = makePlane();
    static const PresetMesh quad = makeQuad();
    static const PresetMesh cube = makeCube();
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

} // namespace

const std::vector<Vec3>& presetVertices(MeshPreset kind) {
    return preset(kind).vertices;
}

const std::vector<Vec3>& presetNormals(MeshPreset kind) {
    return preset(kind).normals;
}

const std::vector<Vec3>& MeshFilter::meshVertices() const {
    return vertices.empty() ? presetVertices(mesh) : vertices;
}

const std::vector<Vec3>& MeshFilter::meshNormals() const {
    return normals.empty() ? presetNormals(mesh) : normals;
}

} // namespace lantern
