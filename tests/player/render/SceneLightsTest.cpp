#include "player/render/SceneLights.h"

#include "tests/player/render/RenderScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantern {
namespace {

using test::RenderScene;
using test::TestEngine;

Light* lightAt(TestEngine& t, LightType type, const Vec3& position, float range, float intensity = 1.0f) {
    GameObject* o = t.world().createObject("Light");
    o->transform().setPosition(position);
    auto* light = o->addComponent<Light>();
    light->lightType = type;
    light->range = range;
    light->intensity = intensity;
    return light;
}

TEST(SceneLights, AnObjectGetsOnlyTheLightsThatReachIt) {
    TestEngine t;
    lightAt(t, LightType::Point, Vec3(0.0f), 2.0f, 0.0f); // an empty flashlight: no light at all
    lightAt(t, LightType::Spot, Vec3(20.0f, 0.0f, 0.0f), 10.0f);
    lightAt(t, LightType::Point, Vec3(0.0f), 2.0f);
    lightAt(t, LightType::Directional, Vec3(0.0f, 50.0f, 0.0f), 0.0f);
    t.run(1);
    SceneLights lights;
    lights.gather(t.engine, Vec3(0.0f));
    ASSERT_EQ(lights.count(), 3) << "the light of intensity 0 is left out";
    // Kept in order: the directional light (bit 0), then by distance: the point (1), the spot (2).
    struct Case {
        std::string what;
        Vec3 center;
        float radius;
        std::uint32_t mask;
    };
    const std::vector<Case> cases{
        {"inside the point light's range", Vec3(0.0f, 0.0f, 1.0f), 0.5f, 0b011},
        {"beyond every range", Vec3(6.0f, 0.0f, 0.0f), 0.5f, 0b001},
        {"a large object whose edge is in range", Vec3(5.0f, 0.0f, 0.0f), 4.0f, 0b011},
        {"inside the spot light's range", Vec3(15.0f, 0.0f, 0.0f), 0.0f, 0b101},
        {"in both", Vec3(6.0f, 0.0f, 0.0f), 6.5f, 0b111},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lights.reaching(c.center, c.radius), c.mask) << c.what;
}

TEST(SceneLights, AFloorLargerThanALightsRangeIsLitWhereItReaches) {
    RenderScene scene;
    ASSERT_TRUE(scene.renderer);
    scene.engine.graphics().renderSettings().ambientColor = Color(0.0f);
    // From z = 4 to 28: its centre is 11 units from the light, whose range is 3.
    scene.box("Floor", Vec3(0.0f, -1.0f, 16.0f), Vec3(8.0f, 0.2f, 24.0f), Color(1.0f));
    lightAt(scene, LightType::Point, Vec3(0.0f, -0.4f, 5.0f), 3.0f);
    scene.render();
    const auto [nx, ny] = scene.pixelOf(Vec3(0.0f, -0.9f, 5.0f));
    EXPECT_GT(scene.target.luminance(nx, ny), 60) << "under the light";
    const auto [fx, fy] = scene.pixelOf(Vec3(0.0f, -0.9f, 20.0f));
    EXPECT_LT(scene.target.luminance(fx, fy), 4) << "beyond its range";
}

} // namespace
} // namespace lantern
