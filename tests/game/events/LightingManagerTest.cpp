/*
 * Checks how an hour of the day turns into ambient colour, fog colour and the sun's colour and
 * rotation. The preset's gradients are straight lines from midnight to the day's end, so each
 * expected value follows from t = hour / 24 by a short formula. Tests set the hour, run frames and
 * compare the engine's render settings and the sun with those formulas. The scene is built either
 * playing, where the hour advances, or in edit mode, where it stands still.
 */
#include "game/events/LightingManager.h"

#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/runtime/FieldEditor.h"
#include "game/GameTypes.h"
#include "tests/support/FieldContextStub.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace lantern {
namespace {

constexpr float kTolerance = 1e-4f;

// Builds one gradient key in the form the field reader takes: four channels in the order of
// Color's index, and a time from 0 to 1.
Value key(Color color, double time) {
    Value::Array channels;
    for (int i = 0; i < 4; ++i)
        channels.emplace_back(static_cast<double>(color[i]));
    return Value(Value::Object{{"color", Value(std::move(channels))}, {"time", Value(time)}});
}
// With keys only at 0 and 1 the colour between them is a plain blend: black to white gives grey
// 0.25 at t 0.25, which is six o'clock.
Value gradient(Color atMidnight, Color atDayEnd) {
    return Value(Value::Object{{"colorKeys", Value(Value::Array{key(atMidnight, 0.0), key(atDayEnd, 1.0)})}});
}

// The preset's colours at t (fraction of the day): ambient grey t, fog from red to blue, a sun
// that darkens from white to black.
Color ambientAt(float t) {
    return Color(t, t, t, 1.0f);
}
Color fogAt(float t) {
    return Color(1.0f - t, 0.0f, t, 1.0f);
}
Color sunAt(float t) {
    return Color(1.0f - t, 1.0f - t, 1.0f - t, 1.0f);
}

// Compares channel by channel, so a failure names the channel that is off.
void expectColor(const Color& actual, const Color& expected, const std::string& what) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], kTolerance) << what << " channel " << i;
}

// An engine (playing, or in edit mode) with the preset "Day" among the data assets, a point lamp
// and a directional "Sun", and a manager on "Lighting" with neither preset nor sun set.
struct LightingScene : test::TestEngine {
    // The mode is set before any object exists, so the components are created in the mode under
    // test.
    explicit LightingScene(bool playing = true) {
        engine.setPlaying(playing);
        registerGameTypes(engine.types());
        engine.assets().addData(
            {"Day", "LightingPreset",
             Value(Value::Object{{"AmbientColor", gradient(colors::black, colors::white)},
                                 {"DirectionalColor", gradient(colors::white, colors::black)},
                                 {"FogColor", gradient(Color(1, 0, 0, 1), Color(0, 0, 1, 1))}})});
        // The lamp is created before the sun, so a search that took the first light of any type
        // would pick the wrong one.
        world().createObject("Lamp")->addComponent<Light>();
        sun = world().createObject("Sun")->addComponent<Light>();
        sun->lightType = LightType::Directional;
        manager = world().createObject("Lighting")->addComponent<LightingManager>();
    }

    // Reads the asset by name through the field codec, as a field in data would. If the read
    // fails, the test is marked failed but goes on with an empty asset.
    DataAsset<LightingPreset> day() {
        test::FieldContextStub ctx(engine.types());
        ctx.assetTable = &engine.assets();
        DataAsset<LightingPreset> asset;
        EXPECT_TRUE(FieldCodec<DataAsset<LightingPreset>>::read(asset, Value("Day"), ctx));
        return asset;
    }
    // Assigns the members directly, so onValidate is not called here; tests of validation use
    // setFields or call it themselves.
    void useDayAndSun() {
        manager->Preset = day();
        manager->DirectionalLight = Ref<Light>(sun);
    }
    const RenderSettings& lighting() { return engine.graphics().renderSettings(); }
    // The sun's pitch as its forward direction shows it: 0 level, 90 straight down.
    float sunPitch() const {
        // A forward vector of (0, -1, 0) gives asin(1), or 90 degrees. The result stays within -90
        // to 90, so morning and evening hours share a pitch; the full rotation in expectLightingAt
        // tells them apart.
        const Vec3 forward = sun->transform().localRotation() * axes::forward;
        return glm::degrees(std::asin(-forward.y));
    }
    // Needs a live sun that the manager drives, since the sun's colour and rotation are compared
    // as well.
    void expectLightingAt(float t) {
        expectColor(lighting().ambientColor, ambientAt(t), "ambient");
        expectColor(lighting().fogColor, fogAt(t), "fog");
        expectColor(sun->color, sunAt(t), "sun");
        // A full turn a day, starting straight up: t 0 gives -90, t 0.25 gives 0, t 0.5 gives 90.
        // Rotations are compared as a whole because beyond 90 degrees the same rotation has more
        // than one set of Euler angles.
        const Quat wanted = eulerToRotation(Vec3(t * 360.0f - 90.0f, 170.0f, 0.0f));
        EXPECT_LT(angleBetween(sun->transform().localRotation(), wanted), 0.01f) << "sun at t " << t;
    }

    Light* sun = nullptr;
    LightingManager* manager = nullptr;
};

TEST(LightingManagerTest, OneHourPassesPerSecondAndTheDayWrapsAtMidnight) {
    LightingScene scene;
    scene.useDayAndSun();
    scene.manager->TimeOfDay = 23.5f;

    // The hour goes 23.75, 24 (which is 0), 0.25, 0.5, so one frame lands exactly on the wrap.
    scene.run(4, 0.25); // one second of game time

    EXPECT_NEAR(scene.manager->TimeOfDay, 0.5f, kTolerance);
    scene.expectLightingAt(0.5f / 24.0f);
}

TEST(LightingManagerTest, TheSunRisesAtSixAndStandsHighestAtNoon) {
    struct Case {
        float hour;
        float pitch; // degrees below the horizon the sun shines, 90 straight down
    };
    // At 18 the rotation is 18 / 24 * 360 - 90 = 180 degrees, level again but facing the other
    // way, so the pitch is 0 as at 6.
    for (const Case c : {Case{0.0f, -90.0f}, Case{6.0f, 0.0f}, Case{12.0f, 90.0f}, Case{18.0f, 0.0f}}) {
        LightingScene scene(false); // in the editor the hour stands
        scene.useDayAndSun();
        scene.manager->TimeOfDay = c.hour;
        scene.run(1);
        EXPECT_NEAR(scene.sunPitch(), c.pitch, 0.01f) << "hour " << c.hour;
        scene.expectLightingAt(c.hour / 24.0f);
    }
}

TEST(LightingManagerTest, WithoutAPresetNothingChangesAndWithoutASunAmbientAndFogStillDo) {
    LightingScene scene;
    scene.manager->TimeOfDay = 3.0f;
    scene.run(3, 0.25);
    EXPECT_FLOAT_EQ(scene.manager->TimeOfDay, 3.0f) << "no preset: the hour does not even move";
    expectColor(scene.lighting().ambientColor, RenderSettings{}.ambientColor, "ambient");
    expectColor(scene.lighting().fogColor, RenderSettings{}.fogColor, "fog");

    scene.manager->Preset = scene.day();
    scene.run(1, 0.25);
    EXPECT_NEAR(scene.manager->TimeOfDay, 3.25f, kTolerance);
    expectColor(scene.lighting().ambientColor, ambientAt(3.25f / 24.0f), "ambient");
    expectColor(scene.lighting().fogColor, fogAt(3.25f / 24.0f), "fog");
    // A driven sun would be grey at about 0.865 here (1 - 3.25 / 24), so white shows it was left
    // alone.
    expectColor(scene.sun->color, colors::white, "an unused sun");
    // A missing preset or sun is a valid setup and must not be logged.
    EXPECT_TRUE(scene.log.lines().empty());
}

TEST(LightingManagerTest, InTheEditorTheDesignersHourShowsAndValidatingPicksTheSun) {
    LightingScene scene(false);
    // DirectionalLight is not among the edited fields; it is filled by the validation that follows
    // the edit.
    ASSERT_TRUE(setFields(*scene.manager, {{"Preset", Value("Day")}, {"TimeOfDay", Value(12.0)}}));
    EXPECT_EQ(scene.manager->DirectionalLight.get(), scene.sun)
        << "the first directional light, not the lamp";

    // Edit-mode frames refresh the lighting without advancing the hour.
    scene.run(5);
    EXPECT_FLOAT_EQ(scene.manager->TimeOfDay, 12.0f);
    scene.expectLightingAt(0.5f);

    ASSERT_TRUE(setFields(*scene.manager, {{"TimeOfDay", Value(18.0)}}));
    scene.run(1);
    scene.expectLightingAt(0.75f);
}

TEST(LightingManagerTest, ValidatingPrefersTheDesignatedSunAndKeepsAChosenOne) {
    LightingScene scene(false);
    // Created after "Sun", so picking it proves that the render settings' choice goes before the
    // search order.
    auto* designated = scene.world().createObject("Moon")->addComponent<Light>();
    designated->lightType = LightType::Directional;
    scene.engine.graphics().renderSettings().sun = Ref<Light>(designated);

    scene.manager->onValidate();
    EXPECT_EQ(scene.manager->DirectionalLight.get(), designated);

    scene.manager->DirectionalLight = Ref<Light>(scene.sun);
    scene.manager->onValidate();
    EXPECT_EQ(scene.manager->DirectionalLight.get(), scene.sun) << "a sun already set stays";

    // From here scene.sun points to a destroyed light, so neither it nor the helpers that read it
    // may be used.
    scene.world().destroyNow(scene.sun->gameObject());
    scene.manager->onValidate();
    EXPECT_EQ(scene.manager->DirectionalLight.get(), designated) << "a destroyed sun counts as unset";
}

TEST(LightingManagerTest, ANonFiniteHourIsReportedAndTakenAsMidnight) {
    // Each value gets a fresh scene, so the single log line belongs to it alone.
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        LightingScene scene;
        scene.useDayAndSun();
        scene.manager->TimeOfDay = bad;
        scene.run(1, 0.25);
        ASSERT_EQ(scene.log.lines().size(), 1u);
        EXPECT_EQ(scene.log.lines()[0].level, LogLevel::Warning);
        EXPECT_NE(scene.log.lines()[0].text.find("LightingManager on 'Lighting': TimeOfDay"),
                  std::string::npos)
            << scene.log.lines()[0].text;
        EXPECT_NEAR(scene.manager->TimeOfDay, 0.25f, kTolerance) << "counted on from 0";
        scene.expectLightingAt(0.25f / 24.0f);
    }
}

TEST(LightingManagerTest, ANonFiniteColourInThePresetIsReportedOnceAndReadsAsZero) {
    LightingScene scene;
    LightingPreset preset;
    // A lone key gives the same colour at every hour, so the hour does not matter. Only the red
    // channel is bad; the other three must come through unchanged.
    preset.AmbientColor.colorKeys = {{Color(NAN, 0.5f, 0.5f, 1.0f), 0.0f}};
    // Wraps a preset built in code, so the bad number reaches the manager without passing through
    // the field reader.
    scene.manager->Preset =
        DataAsset<LightingPreset>("Broken", std::make_shared<const LightingPreset>(preset));

    scene.run(3);

    expectColor(scene.lighting().ambientColor, Color(0.0f, 0.5f, 0.5f, 1.0f), "ambient");
    ASSERT_EQ(scene.log.lines().size(), 1u) << "reported once, not every frame";
    EXPECT_NE(scene.log.lines()[0].text.find("'Lighting': Preset.AmbientColor"), std::string::npos)
        << scene.log.lines()[0].text;
}

} // namespace
} // namespace lantern
