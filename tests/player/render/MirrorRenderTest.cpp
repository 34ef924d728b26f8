#include "game/GameTypes.h"
#include "game/events/PlanarRealtimeReflection.h"
#include "tests/player/render/RenderScene.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

using test::RenderScene;

// A dark mirror floor at height 0 with the game's reflection behaviour, a red box above it and
// the camera 2 units up looking 25 degrees down at them.
struct MirrorFloor : RenderScene {
    MirrorFloor() {
        registerGameTypes(engine.types());
        camera->transform().setPosition(Vec3(0.0f, 2.0f, 0.0f));
        camera->transform().setEulerAngles(Vec3(25.0f, 0.0f, 0.0f));
        GameObject* floor = world().createObject("Floor", nullptr, nullptr, false);
        floor->transform().setPosition(Vec3(0.0f, 0.0f, 8.0f));
        floor->addComponent<MeshFilter>()->mesh = MeshPreset::Plane;
        auto* renderer = floor->addComponent<Renderer>();
        renderer->color = Color(0.1f, 0.1f, 0.1f, 1.0f);
        renderer->sharedMaterials = {std::make_shared<Material>("Mirror", "FX/MirrorReflection",
                                                                std::vector<std::string>{"_ReflectionTex"})};
        floor->addComponent<PlanarRealtimeReflection>()->m_TextureResolution = 128;
        world().bringUp(*floor);
        box("Red", Vec3(0.0f, 1.0f, 6.0f), Vec3(0.6f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    }
    bool red(int x, int y) const {
        const auto p = target.at(x, y);
        return p[0] > 120 && p[0] > p[1] + 80 && p[0] > p[2] + 80;
    }
};

TEST(MirrorRender, TheMirrorShowsAnObjectAboveItAtTheReflectedPlace) {
    MirrorFloor scene;
    scene.render();
    const auto [bx, by] = scene.pixelOf(Vec3(0.0f, 1.0f, 6.0f));
    EXPECT_TRUE(scene.red(bx, by)) << "the box itself";
    // Its image in the floor: where the box's point mirrored through the floor's plane shows.
    const auto [mx, my] = scene.pixelOf(Vec3(0.0f, -1.0f, 6.0f));
    ASSERT_GT(my, by);
    EXPECT_TRUE(scene.red(mx, my)) << "the reflection at " << mx << ", " << my;
    // Halfway between them lies bare floor, reflecting only the black background.
    const auto [fx, fy] = scene.pixelOf(Vec3(0.0f, 0.0f, 6.0f));
    EXPECT_FALSE(scene.red(fx, fy)) << "bare floor at " << fx << ", " << fy;
    EXPECT_FALSE(scene.red(mx + 30, my)) << "bare floor beside the reflection";
}

} // namespace
} // namespace lantern
