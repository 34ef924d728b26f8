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
    ASSERT_EQ(filter->meshVertices().size(), 24u);
    for (std::size_t i = 0; i < 24; ++i) {
        const Vec3 v = filter->meshVertices()[i];
        const Vec3 n = filter->meshNormals()[i];
        EXPECT_FLOAT_EQ(glm::dot(v, n), 0.5f) << i; // every vertex on its face of the unit cube
        EXPECT_FLOAT_EQ(std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}), 0.5f) << i;
    }

    filter->vertices = {{0.0f, 2.0f, 0.0f}};
    EXPECT_EQ(filter->meshVertices(), std::vector<Vec3>{Vec3(0.0f, 2.0f, 0.0f)});
    EXPECT_EQ(filter->meshNormals().size(), 24u); // the preset's, as the scene gave none
}

} // namespace
