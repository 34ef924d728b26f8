/*
 * Checks the boxes that renderers report, first in local space and then in the world. Local bounds
 * come from the mesh filter's mesh when it has one, and otherwise from the renderer's own shape.
 * World bounds are the box around those after the object's transform, so a turned box may grow.
 */
#include "engine/render/Renderer.h"

#include "engine/assets/Assets.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace lantern;

namespace {

// Compares within 1e-5 on each axis, because rotation leaves small rounding errors that an exact
// comparison would reject.
void expectBounds(const Bounds& box, Vec3 min, Vec3 max) {
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(box.min[k], min[k], 1e-5f) << k;
        EXPECT_NEAR(box.max[k], max[k], 1e-5f) << k;
    }
}

// A mesh asset of one triangle from (0, 0, 0) to (1, 2, 0), or with no mesh (its file unread).
MeshAsset triangleAsset(Assets& assets, bool read) {
    AssetInfo info;
    info.kind = AssetKind::Mesh;
    info.name = read ? "triangle" : "unread";
    if (read) {
        MeshData mesh;
        mesh.positions = {{0, 0, 0}, {0, 2, 0}, {1, 0, 0}};
        mesh.normals.assign(3, Vec3(0, 0, -1));
        mesh.uvs.assign(3, Vec2(0.0f));
        mesh.indices = {0, 1, 2};
        mesh.subMeshes = {{0, 3, 0}};
        // Has to come before the mesh is moved into the shared pointer below, which leaves the
        // local one without its positions.
        mesh.bounds = boundsOf(mesh.positions);
        info.mesh = std::make_shared<const MeshData>(std::move(mesh));
    }
    assets.add(std::move(info));
    return assets.get<AssetKind::Mesh>(read ? "triangle" : "unread");
}

// The bounds the renderer is culled and sorted by: its mesh's, else its unit shape's, moved into
// the world by its object's transform (turned 90 degrees about Y, scaled 2 along local X, at (1, 2, 3)).
TEST(Renderer, WorldBoundsAreTheMeshOrShapeBoundsThroughTheTransform) {
    test::TestEngine t;
    const MeshAsset triangle = triangleAsset(t.engine.assets(), true);
    const MeshAsset unread = triangleAsset(t.engine.assets(), false);
    struct Case {
        const char* what;
        // Used when the filter gives no mesh. In the plane row the box's half unit differs from
        // the plane's 5, so picking the wrong source fails.
        MeshShape shape;
        std::optional<MeshSource> filter; // none: no mesh filter
        Vec3 localMin, localMax;
    };
    const Case cases[] = {
        {"a box, no mesh filter", MeshShape::Box, std::nullopt, Vec3(-0.5f), Vec3(0.5f)},
        {"a capsule, no mesh filter", MeshShape::Capsule, std::nullopt, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"the plane preset", MeshShape::Box, MeshSource(MeshPreset::Plane), {-5, 0, -5}, {5, 0, 5}},
        {"a mesh asset", MeshShape::Sphere, MeshSource(triangle), {0, 0, 0}, {1, 2, 0}},
        {"no mesh: the shape's",
         MeshShape::Capsule,
         MeshSource(MeshPreset::None),
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f}},
        {"an unread asset: the shape's", MeshShape::Box, MeshSource(unread), Vec3(-0.5f), Vec3(0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* object = t.world().createObject("Thing");
        object->transform().setLocalPosition({1, 2, 3});
        object->transform().setLocalEulerAngles({0, 90, 0}); // local +X turns to world -Z
        object->transform().setLocalScale({2, 1, 1});
        if (c.filter)
            object->addComponent<MeshFilter>()->mesh = *c.filter;
        auto* renderer = object->addComponent<Renderer>();
        renderer->shape = c.shape;
        expectBounds(renderer->localBounds(), c.localMin, c.localMax);
        // Scale comes first, then the turn, then the move, so a local (x, y, z) lands at (1 + z, 2
        // + y, 3 - 2x). The sign on x swaps its ends: the triangle's x from 0 to 1 becomes world z
        // from 1 to 3, the minimum coming from localMax.x.
        const Vec3 min(1 + c.localMin.z, 2 + c.localMin.y, 3 - 2 * c.localMax.x);
        const Vec3 max(1 + c.localMax.z, 2 + c.localMax.y, 3 - 2 * c.localMin.x);
        expectBounds(renderer->worldBounds(), min, max);
        t.world().destroyNow(*object);
    }
}

TEST(Renderer, BoundsOfATurnedBoxHoldItsCorners) {
    const Bounds box{Vec3(-1.0f), Vec3(1.0f)};
    const Mat4 turned = glm::rotate(Mat4(1.0f), glm::radians(45.0f), Vec3(0, 1, 0));
    // Turning the corner (1, y, 1) by 45 degrees puts it on an axis, at distance sqrt(1 + 1) from
    // the centre.
    const float reach = std::sqrt(2.0f);
    expectBounds(transformBounds(box, turned), {-reach, -1, -reach}, {reach, 1, reach});
}

} // namespace
