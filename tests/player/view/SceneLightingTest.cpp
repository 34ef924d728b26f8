/*
 * Checks the colour SceneLighting gives a surface point from its settings, its added sources and
 * the distance fog. Each lighting is built from RenderSettings and gets at most one source before
 * shade is called with a surface colour, a point and a normal. Results are read through the red
 * component alone.
 */
#include "player/view/SceneLighting.h"

#include "engine/render/Graphics.h"

#include <gtest/gtest.h>

using namespace lantern;

namespace {

// A floor point facing up, lit by a flashlight 2 units above the origin pointing straight down.
float brightness(float intensity, const Vec3& point) {
    RenderSettings settings;
    settings.ambientColor = Color(0.1f, 0.1f, 0.1f, 1.0f);
    SceneLighting lighting(settings, Vec3(0.0f, 2.0f, 0.0f));
    // The 50 degrees span the whole cone, 25 on each side of its axis, which is why a point 45
    // degrees off counts as outside.
    lighting.addSource(
        SceneLighting::spot({0.0f, 2.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, Vec3(intensity), 15.0f, 50.0f));
    return lighting.shade(colors::white, point, axes::up).x;
}

} // namespace

TEST(SceneLighting, SpotLightsItsConeWithinItsRangeAndDimsWithItsIntensity) {
    const float ambient = 0.1f;
    EXPECT_GT(brightness(1.0f, {0.0f, 0.0f, 0.0f}), 0.9f);            // under the light
    EXPECT_FLOAT_EQ(brightness(1.0f, {2.0f, 0.0f, 0.0f}), ambient);   // 45 degrees off: outside the cone
    // On the axis but 22 units below the light, past its range of 15.
    EXPECT_FLOAT_EQ(brightness(1.0f, {0.0f, -20.0f, 0.0f}), ambient); // beyond the range
    EXPECT_FLOAT_EQ(brightness(0.0f, {0.0f, 0.0f, 0.0f}), ambient);   // switched down to nothing
    EXPECT_LT(brightness(0.3f, {0.0f, 0.0f, 0.0f}), brightness(0.6f, {0.0f, 0.0f, 0.0f}) - 0.2f);
}

TEST(SceneLighting, DirectionalLightByAngleAndFogByDistance) {
    RenderSettings settings;
    settings.ambientColor = Color(0.0f);
    SceneLighting lighting(settings, Vec3(0.0f));
    SceneLighting::Source sun;
    sun.type = LightType::Directional;
    sun.direction = glm::normalize(Vec3(0.0f, -1.0f, 1.0f)); // 45 degrees down
    lighting.addSource(sun);
    // Ambient is black, so only the sun counts: the cosine between the up normal and the reversed
    // direction is sqrt(0.5), about 0.707.
    EXPECT_NEAR(lighting.shade(colors::white, Vec3(0.0f), axes::up).x, std::sqrt(0.5f), 1e-5f);
    EXPECT_FLOAT_EQ(lighting.shade(colors::white, Vec3(0.0f), -axes::up).x, 0.0f); // facing away

    settings.fog = true;
    settings.fogColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
    // Black surface, black ambient and no source: any red can only come from the fog.
    SceneLighting foggy(settings, Vec3(0.0f));
    const Color nearby = foggy.shade(colors::black, {0.0f, 0.0f, 1.0f}, axes::up);
    const Color far = foggy.shade(colors::black, {0.0f, 0.0f, 500.0f}, axes::up);
    EXPECT_LT(nearby.x, 0.1f);
    EXPECT_GT(far.x, 0.99f);
}
