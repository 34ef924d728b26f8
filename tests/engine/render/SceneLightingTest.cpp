/*
 * Feeds small JSON texts to the scene lighting code and checks the render settings and warnings
 * that result. The fixture builds one scene with a light and an object without one, and apply()
 * parses a text, stores it on the scene and applies it. Each application starts from the defaults,
 * so a bad or absent member leaves its default in place.
 */
#include "engine/core/Log.h"
#include "engine/files/Json.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace lantern;

namespace {

class SceneLightingTest : public testing::Test {
protected:
    SceneLightingTest() : scene(t.world().createScene("Night", 0)) {
        // Warnings begin with this name, so the expected texts below depend on it.
        scene.file = "scenes/Night.json";
        GameObject* environment = t.world().createObject("Environment", &scene);
        GameObject* sun = t.world().createObject("Sun", nullptr, environment);
        sunLight = sun->addComponent<Light>();
        sunLight->lightType = LightType::Directional;
        // Has no Light, for the case where the sun's path finds an object that cannot be the sun.
        t.world().createObject("Rock", &scene);
    }
    // A failed parse ends this helper but not the test that called it. The log is cleared just
    // before applying, so it holds only what this call reported.
    void apply(const char* json) {
        std::string error;
        std::optional<Value> value = parseJson(json, error);
        ASSERT_TRUE(value) << error;
        scene.lighting = *value;
        t.log.clear();
        t.engine.graphics().applySceneLighting(scene, logSink(t.log));
    }
    const RenderSettings& settings() { return t.engine.graphics().renderSettings(); }

    // Must stay declared before scene, because members are initialised in declaration order and
    // the scene is created in this engine's world.
    test::TestEngine t;
    Scene& scene;
    Light* sunLight = nullptr;
};

TEST_F(SceneLightingTest, TheLightingMemberSetsAmbientFogAndTheSun) {
    apply(R"({"ambientColor": [0.1, 0.1, 0.3], "fog": true, "fogColor": [0.2, 0.2, 0.2, 0.5],
              "sun": "Environment/Sun"})");
    EXPECT_TRUE(t.log.lines().empty());
    // Three numbers were given, so alpha is filled in as 1; fogColor gives its own fourth, 0.5.
    EXPECT_EQ(settings().ambientColor, Color(0.1f, 0.1f, 0.3f, 1.0f));
    EXPECT_TRUE(settings().fog);
    EXPECT_EQ(settings().fogColor, Color(0.2f, 0.2f, 0.2f, 0.5f));
    EXPECT_EQ(settings().sun.get(), sunLight);

    // The next scene without the member starts from the defaults again.
    apply("null");
    const RenderSettings defaults;
    EXPECT_EQ(settings().ambientColor, defaults.ambientColor);
    EXPECT_FALSE(settings().fog);
    EXPECT_FALSE(settings().sun);
}

TEST_F(SceneLightingTest, BadMembersAreLoggedWithFileAndMemberAndKeepTheirDefaults) {
    struct Case {
        const char* json;
        // The numbers after the file are line and column, counted from 1. They point at the bad
        // value, as in column 9 for the 1 in {"fog": 1}, but at the name when the member is
        // unknown.
        std::string warning;
    };
    const Case cases[] = {
        {R"([1, 2])", "scenes/Night.json:1:1: lighting: expected an object, got array; the scene uses the "
                      "default lighting"},
        {R"({"ambientColor": [1, 0]})",
         "scenes/Night.json:1:18: lighting.ambientColor: expected a colour [r, g, b] or "
         "[r, g, b, a] of finite numbers, got a list of 2; using the default"},
        {R"({"fogColor": "grey"})",
         "scenes/Night.json:1:14: lighting.fogColor: expected a colour [r, g, b] or "
         "[r, g, b, a] of finite numbers, got string; using the default"},
        {R"({"fog": 1})",
         "scenes/Night.json:1:9: lighting.fog: expected true or false, got integer; fog stays off"},
        {R"({"sun": "Moon"})",
         "scenes/Night.json:1:9: lighting.sun: no object 'Moon' in the scene; the scene has no sun"},
        {R"({"sun": "Rock"})",
         "scenes/Night.json:1:9: lighting.sun: 'Rock' has no Light; the scene has no sun"},
        {R"({"sun": 3})",
         "scenes/Night.json:1:9: lighting.sun: expected the path of an object with a Light, got "
         "integer; the scene has no sun"},
        {R"({"haze": 0.3})",
         "scenes/Night.json:1:2: lighting.haze: unknown member (the members are ambientColor, fog, "
         "fogColor and sun)"},
    };
    const RenderSettings defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        apply(c.json);
        // Compares the whole list, so a second warning for the same mistake fails as well.
        EXPECT_EQ(t.log.texts(LogLevel::Warning), std::vector<std::string>{c.warning});
        EXPECT_EQ(settings().ambientColor, defaults.ambientColor);
        EXPECT_EQ(settings().fogColor, defaults.fogColor);
        EXPECT_FALSE(settings().fog);
        EXPECT_FALSE(settings().sun);
    }

    // Good members beside a bad one still apply.
    apply(R"({"fog": true, "fogColor": [0, 0, 0, "x"]})");
    EXPECT_TRUE(settings().fog);
    EXPECT_EQ(t.log.texts(LogLevel::Warning).size(), 1u);
}

TEST_F(SceneLightingTest, TheSunReadsAsEmptyOnceItsLightIsDestroyed) {
    apply(R"({"sun": "Environment/Sun"})");
    // Makes sure the sun was found first; otherwise the empty check below would pass without
    // proving anything.
    ASSERT_TRUE(settings().sun);
    t.world().destroyNow(*sunLight);
    EXPECT_FALSE(settings().sun);
}

} // namespace
