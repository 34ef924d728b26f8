#include "engine/render/MeshPresets.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace lantern {

namespace {

// Facets of the round presets: enough to read as round at a few metres, few enough to stay cheap
// on a phone (the sphere has 425 vertices).
constexpr int kSegments = 24; // around the Y axis
constexpr int kRings = 16;    // from pole to pole

// Closes a mesh built of positions, normals, uvs and indices: one sub-mesh, and the bounds.
MeshPtr finish(MeshData mesh) {
    mesh.subMeshes.push_back({0, static_cast<std::uint32_t>(mesh.indices.size()), 0});
    mesh.bounds = boundsOf(mesh.positions);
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

// The direction at `polar` radians from +Y and `around` radians round Y from +X toward +Z.
Vec3 direction(float polar, float around) {
    return {std::sin(polar) * std::cos(around), std::cos(polar), std::sin(polar) * std::sin(around)};
}

// Rings of a round shape about Y, top first: each ring's polar angle and how far it is moved along
// Y. Vertices go ring by ring (kSegments + 1 each, the seam doubled for the uvs); the quads between
// rings face out, and those that a pole shrinks to a triangle lose their empty half.
MeshPtr makeRound(const std::vector<std::pair<float, float>>& rings, float radius, float height) {
    MeshData mesh;
    for (const auto& [polar, lift] : rings)
        for (int s = 0; s <= kSegments; ++s) {
            const float around = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
            const Vec3 n = direction(polar, around);
            const Vec3 p = radius * n + Vec3(0.0f, lift, 0.0f);
            mesh.positions.push_back(p);
            mesh.normals.push_back(n);
            mesh.uvs.emplace_back(static_cast<float>(s) / kSegments, 0.5f - p.y / height);
        }
    const auto at = [](std::size_t ring, int s) {
        return static_cast<std::uint32_t>(ring * (kSegments + 1) + static_cast<std::size_t>(s));
    };
    const float pole = 1e-6f;
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
        for (int s = 0; s < kSegments; ++s) {
            // From a, b is down the shape and d round it: a, d, c and a, c, b face out.
            const std::uint32_t a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
            if (rings[r].first > pole)
                mesh.indices.insert(mesh.indices.end(), {a, d, c});
            if (rings[r + 1].first < glm::pi<float>() - pole)
                mesh.indices.insert(mesh.indices.end(), {a, c, b});
        }
    return finish(std::move(mesh));
}

MeshPtr makeSphere() {
    std::vector<std::pair<float, float>> rings;
    for (int r = 0; r <= kRings; ++r)
        rings.emplace_back(glm::pi<float>() * static_cast<float>(r) / kRings, 0.0f);
    return makeRound(rings, 0.5f, 1.0f);
}

// Two half spheres 1 unit apart, joined by the side of a cylinder (the two equator rings).
MeshPtr makeCapsule() {
    std::vector<std::pair<float, float>> rings;
    constexpr int kHalf = kRings / 2;
    for (int r = 0; r <= kRings; ++r) {
        const float polar = glm::pi<float>() * static_cast<float>(r) / kRings;
        if (r <= kHalf)
            rings.emplace_back(polar, 0.5f);
        if (r >= kHalf)
            rings.emplace_back(polar, -0.5f);
    }
    return makeRound(rings, 0.5f, 2.0f);
}

// The side (normals out, two rings at the equator's angle) and two caps (their own vertices, so
// the edge shows sharp).
MeshPtr makeCylinder() {
    constexpr float kRadius = 0.5f, kHalfHeight = 1.0f;
    MeshData side = *makeRound({{glm::half_pi<float>(), kHalfHeight}, {glm::half_pi<float>(), -kHalfHeight}},
                               kRadius, 2.0f * kHalfHeight);
    side.subMeshes.clear();
    for (const float y : {kHalfHeight, -kHalfHeight}) {
        const Vec3 n(0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f);
        const auto centre = static_cast<std::uint32_t>(side.positions.size());
        side.positions.emplace_back(0.0f, y, 0.0f);
        side.normals.push_back(n);
        side.uvs.emplace_back(0.5f, 0.5f);
        for (int s = 0; s <= kSegments; ++s) {
            const float around = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
            const Vec3 p(kRadius * std::cos(around), y, kRadius * std::sin(around));
            side.positions.push_back(p);
            side.normals.push_back(n);
            side.uvs.emplace_back(0.5f + p.x, 0.5f - p.z);
        }
        for (int s = 0; s < kSegments; ++s) {
            const std::uint32_t here = centre + 1 + static_cast<std::uint32_t>(s), next = here + 1;
            // Centre, then round the ring in the order that faces the cap away from the shape.
            if (y > 0.0f)
                side.indices.insert(side.indices.end(), {centre, next, here});
            else
                side.indices.insert(side.indices.end(), {centre, here, next});
        }
    }
    return finish(std::move(side));
}

} // namespace

MeshPtr presetMesh(MeshPreset kind) {
    static const MeshPtr none = std::make_shared<const MeshData>();
    static const MeshPtr plane = makePlane();
    static const MeshPtr quad = makeQuad();
    static const MeshPtr cube = makeCube();
    static const MeshPtr sphere = makeSphere();
    static const MeshPtr capsule = makeCapsule();
    static const MeshPtr cylinder = makeCylinder();
    switch (kind) {
    case MeshPreset::Plane:
        return plane;
    case MeshPreset::Quad:
        return quad;
    case MeshPreset::Cube:
        return cube;
    case MeshPreset::Sphere:
        return sphere;
    case MeshPreset::Capsule:
        return capsule;
    case MeshPreset::Cylinder:
        return cylinder;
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

} // namespace lantern
