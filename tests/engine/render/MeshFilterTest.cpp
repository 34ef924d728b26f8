#include "engine/render/MeshFilter.h"

#include "engine/scene/GameObject.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace lantern;

namespace {

TEST(MeshFilter, PresetsGiveVerticesAndNormalsAndSceneDataWins) {
    test::TestEngine t;
    auto* filter = t.world().createObject("Floor")->addComponent<MeshFilter>();
    EXPECT_TRUE(filter->meshVertices().empty());
    EXPECT_TRUE(filter->meshNormals().empty());

    filter->mesh = MeshPreset::Plane;
    ASSERT_EQ(filter->meshVertices().size(), 121u);
    EXPECT_EQ(filter->meshVertices().front(), Vec3(5.0f, 0.0f, 5.0f));
    ASSERT_EQ(filter->meshNormals().size(), 121u);
    for (const Vec3& n : filter->meshNormals())
        EXPECT_EQ(n, Vec3(0.0f, 1.0f, 0.0f));

    filter->mesh = MeshPreset::Quad;
    EXPECT_EQ(filter->meshVertices().size(), 4u);
    EXPECT_EQ(filter->meshNormals().front(), Vec3(0.0f, 0.0f, -1.0f));

    filter->mesh = MeshPreset::Cube;
    // Six faces of four corners make 24; a cube corner is repeated for each face it touches, with
    // that face's normal.
    ASSERT_EQ(filter->meshVertices().size(), 24u);
    for (std::size_t i = 0; i < 24; ++i) {
        const Vec3 v = filter->meshVertices()[i];
        const Vec3 n = filter->meshNormals()[i];
        // For v = (0.5, 0.5, -0.5) and n = (0, 1, 0) the dot product is 0.5.
        EXPECT_FLOAT_EQ(glm::dot(v, n), 0.5f) << i; // every vertex on its face of the unit cube
        EXPECT_FLOAT_EQ(std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}), 0.5f) << i;
    }

    filter->vertices = {{0.0f, 2.0f, 0.0f}};
    // Vertices and normals are chosen separately, so one vertex can stand beside 24 normals and
    // the two sizes need not match.
    EXPECT_EQ(filter->meshVertices(), std::vector<Vec3>{Vec3(0.0f, 2.0f, 0.0f)});
    EXPECT_EQ(filter->meshNormals().size(), 24u); // the preset's, as the scene gave none
}

// Every preset's triangles face the way their normals do (a renderer culling back faces would
// otherwise hide the mesh), cover every index once per triangle, and carry one uv per vertex.
TEST(MeshFilter, PresetTrianglesFaceTheirNormals) {
    for (MeshPreset preset : {MeshPreset::Plane, MeshPreset::Quad, MeshPreset::Cube, MeshPreset::Sphere,
                              MeshPreset::Capsule, MeshPreset::Cylinder}) {
        const MeshPtr mesh = presetMesh(preset);
        ASSERT_FALSE(mesh->indices.empty());
        ASSERT_EQ(mesh->indices.size() % 3, 0u);
        ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
        ASSERT_EQ(mesh->subMeshes.size(), 1u);
        EXPECT_EQ(mesh->subMeshes[0].indexCount, mesh->indices.size());
        for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
            const std::uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
            ASSERT_LT(std::max({a, b, c}), mesh->positions.size());
            const Vec3 facing =
                glm::cross(mesh->positions[b] - mesh->positions[a], mesh->positions[c] - mesh->positions[a]);
            EXPECT_GT(glm::dot(facing, mesh->normals[a]), 0.0f)
                << static_cast<int>(preset) << " triangle " << i / 3;
        }
        for (const Vec3& p : mesh->positions) {
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, mesh->bounds.min)));
            EXPECT_TRUE(glm::all(glm::lessThanEqual(p, mesh->bounds.max)));
        }
        for (const Vec3& n : mesh->normals)
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    }
}

// The round presets have the colliders' unit sizes, and each vertex lies on its shape's surface
// with its normal pointing straight out of it.
TEST(MeshFilter, RoundPresetsMatchTheColliderSizes) {
    struct Case {
        MeshPreset preset;
        Vec3 max;          // the bounds are symmetric about the origin
        float halfSegment; // half the length of the axis the surface is round about (0 for a sphere)
    };
    const Case cases[] = {
        {MeshPreset::Sphere, Vec3(0.5f), 0.0f},
        {MeshPreset::Capsule, Vec3(0.5f, 1.0f, 0.5f), 0.5f},
        {MeshPreset::Cylinder, Vec3(0.5f, 1.0f, 0.5f), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.preset));
        const MeshPtr mesh = presetMesh(c.preset);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(mesh->bounds.max[k], c.max[k], 1e-5f);
            EXPECT_NEAR(mesh->bounds.min[k], -c.max[k], 1e-5f);
        }
        for (std::size_t v = 0; v < mesh->positions.size(); ++v) {
            const Vec3 p = mesh->positions[v], n = mesh->normals[v];
            const bool cap = c.preset == MeshPreset::Cylinder && std::abs(n.y) > 0.99f;
            if (cap) {
                EXPECT_NEAR(std::abs(p.y), 1.0f, 1e-5f); // a flat end, at its end
                EXPECT_LE(glm::length(Vec2(p.x, p.z)), 0.5f + 1e-5f);
                continue;
            }
            // The nearest point of the axis segment is half a unit away, along the normal.
            const Vec3 onAxis(0.0f, std::clamp(p.y, -c.halfSegment, c.halfSegment), 0.0f);
            EXPECT_NEAR(glm::length(p - onAxis), 0.5f, 1e-5f) << v;
            EXPECT_GT(glm::dot(p - onAxis, n), 0.499f) << v;
        }
    }
}

} // namespace
