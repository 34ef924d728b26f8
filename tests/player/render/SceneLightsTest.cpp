#include "player/render/SceneLights.h"

#include "tests/player/render/RenderScene.h"

#include <gtest/gtest.h>

#include <cmath>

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

// Each draw's program is built for its number of directional and other lights, so every mix of
// lights must add up as their shares do, whichever program the mix picks.
TEST(SceneLights, EveryMixOfLightsAddsUpToItsLightsShares) {
    RenderScene scene;
    ASSERT_TRUE(scene.renderer);
    scene.engine.graphics().renderSettings().ambientColor = Color(0.1f);
    scene.box("Floor", Vec3(0.0f, -1.0f, 8.0f), Vec3(8.0f, 0.2f, 16.0f), Color(1.0f));
    // Low enough that no sum reaches white.
    Light* sun = lightAt(scene, LightType::Directional, Vec3(0.0f, 50.0f, 0.0f), 0.0f);
    sun->transform().setEulerAngles(Vec3(60.0f, 0.0f, 0.0f));
    Light* lamp = lightAt(scene, LightType::Point, Vec3(0.5f, 0.0f, 5.0f), 4.0f);
    Light* spot = lightAt(scene, LightType::Spot, Vec3(-0.5f, 1.0f, 5.0f), 6.0f);
    spot->transform().setEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
    spot->spotAngle = 60.0f;
    const std::vector<Light*> all{sun, lamp, spot};
    const auto [x, y] = scene.pixelOf(Vec3(0.0f, -0.9f, 5.0f));
    // The luminance with only the lights of `mask` on (an unlit light is left out of the draw).
    auto seen = [&](unsigned mask) {
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i]->intensity = (mask & (1u << i)) ? 0.25f : 0.0f;
        scene.render();
        return scene.target.luminance(x, y);
    };
    const int ambient = seen(0);
    std::vector<int> share;
    for (unsigned i = 0; i < all.size(); ++i) {
        share.push_back(seen(1u << i) - ambient);
        EXPECT_GT(share.back(), 10) << "light " << i << " alone lights the floor";
    }
    for (unsigned mask : {0b011u, 0b101u, 0b110u, 0b111u}) {
        int expected = ambient;
        for (unsigned i = 0; i < all.size(); ++i)
            expected += (mask & (1u << i)) ? share[i] : 0;
        EXPECT_NEAR(seen(mask), expected, 3) << "lights " << mask;
    }
}

TEST(SceneLights, FogHidesASurfaceByItsDistanceFromTheEye) {
    RenderScene scene;
    ASSERT_TRUE(scene.renderer);
    RenderSettings& settings = scene.engine.graphics().renderSettings();
    settings.fogColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
    scene.box("Near", Vec3(-1.5f, 0.0f, 5.0f), Vec3(1.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    scene.box("Far", Vec3(15.0f, 0.0f, 40.0f), Vec3(6.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    struct Case {
        Vec3 at; // on the box's face toward the camera
        bool fog;
    };
    for (const Case& c : std::vector<Case>{{Vec3(-1.5f, 0.0f, 4.5f), false},
                                           {Vec3(-1.5f, 0.0f, 4.5f), true},
                                           {Vec3(15.0f, 0.0f, 37.0f), false},
                                           {Vec3(15.0f, 0.0f, 37.0f), true}}) {
        settings.fog = c.fog;
        scene.render();
        // The renderer's fog: exp(-0.02 x distance) of the surface's colour is left.
        const float kept = c.fog ? std::exp(-0.02f * glm::length(c.at)) : 1.0f;
        const auto [x, y] = scene.pixelOf(c.at);
        const int red = static_cast<int>(std::lround(255.0f * kept));
        EXPECT_TRUE(scene.target.near(x, y, {red, 0, 255 - red}, 3))
            << "at distance " << glm::length(c.at) << (c.fog ? " with fog" : " without");
    }
}

} // namespace
} // namespace lantern
