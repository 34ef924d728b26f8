/*
 * Checks three small scene behaviours frame by frame: an object that turns about the world
 * vertical, a button that puts a random texture on a cube, and a light that fades with the
 * player's distance. Each group builds its scene on EventsFixture, lets frames pass and compares
 * transforms, materials or intensity with values worked out beforehand. Faulty set-ups must leave
 * the scene unharmed and log their message once, which logged() counts, while valid ones expect
 * problems() to be 0.
 */
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "game/events/ChangeTexture.h"
#include "game/events/Rotator.h"
#include "game/events/SmoothLightByDistance.h"
#include "tests/game/events/EventsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

namespace lantern {
namespace {

// --- Rotator ---

TEST(RotatorTest, TheDefaultRateTurnsAFullCircleIn18SecondsInPlaceAndStopsWhilePaused) {
    test::EventsFixture f;
    GameObject* prop = f.object("Prop", Vec3(3.0f, 1.0f, 4.0f));
    prop->transform().setEulerAngles({10.0f, 0.0f, 0.0f});
    auto* rotator = prop->addComponent<Rotator>();
    EXPECT_EQ(rotator->speed, 20.0f);
    const Quat start = prop->transform().rotation();

    f.wait(4.5); // 90 degrees: forward (+Z, tilted down) now points to +X
    EXPECT_NEAR(prop->transform().eulerAngles().y, 90.0f, 0.01f);
    EXPECT_NEAR(prop->transform().eulerAngles().x, 10.0f, 0.01f) << "about the world vertical only";
    EXPECT_GT(prop->transform().forward().x, 0.9f);
    const Quat quarter = prop->transform().rotation();

    f.engine.time().setTimeScale(0.0f);
    f.steps(100);
    EXPECT_LT(angleBetween(prop->transform().rotation(), quarter), 1e-4f);
    f.engine.time().setTimeScale(1.0f);

    // 13.5 s at 20 degrees per second adds 270 to the 90, which closes the circle; the wider
    // tolerance leaves room for rounding summed over many frames.
    f.wait(13.5);
    EXPECT_LT(angleBetween(prop->transform().rotation(), start), 0.05f);
    const Vec3 p = prop->transform().position();
    EXPECT_NEAR(glm::distance(p, Vec3(3.0f, 1.0f, 4.0f)), 0.0f, 1e-4f) << "spins in place";
    EXPECT_EQ(f.problems(), 0);
}

TEST(RotatorTest, ANegativeRateTurnsTheOtherWayAndABrokenOneIsNamed) {
    test::EventsFixture f;
    auto* back = f.object("Back")->addComponent<Rotator>();
    back->speed = -20.0f;
    auto* broken = f.object("Broken")->addComponent<Rotator>();
    broken->speed = NAN;
    f.wait(4.5);
    // -20 * 4.5 = -90 degrees, so +Z now points to -X.
    EXPECT_LT(back->transform().forward().x, -0.99f);
    // Compared exactly: a NaN rate must not reach the rotation, as NaN would carry on into every
    // later turn.
    EXPECT_EQ(broken->transform().rotation(), identityRotation());
    EXPECT_EQ(f.logged(LogLevel::Error, "Rotator on 'Broken': field 'speed' is not a finite number"), 1);
}

// --- ChangeTexture ---

// A button carrying ChangeTexture, a cube and a neighbour sharing the "Stone" material, and three
// textures.
struct TextureScene : test::EventsFixture {
    // The cube and the neighbour hold the same pointer, so a change to this material itself would
    // show on both.
    MaterialPtr stone = std::make_shared<Material>("Stone", "Standard", std::vector<std::string>{"_MainTex"});
    GameObject* cube = nullptr;
    GameObject* neighbour = nullptr;
    Button* button = nullptr;
    ChangeTexture* changer = nullptr;

    explicit TextureScene(Value textures = Value(Value::Array{"brick", "moss", "sand"})) {
        for (const char* name : {"brick", "moss", "sand", "base"})
            engine.assets().addSized(AssetKind::Texture, name, 64, 64);
        stone->setMainTexture(engine.assets().get<AssetKind::Texture>("base"));
        // Passed through named(), unlike the neighbour, because the cube field below refers to it
        // by name.
        cube = named(object("Cube"));
        cube->addComponent<Renderer>()->sharedMaterials = {stone};
        neighbour = object("Neighbour");
        neighbour->addComponent<Renderer>()->sharedMaterials = {stone};
        GameObject* o = object("Button");
        button = o->addComponent<Button>();
        changer = o->addComponent<ChangeTexture>();
        setField(*changer, "cube", Value("Cube"));
        setField(*changer, "textures", textures);
        // The first frame comes after both fields are set, so the component starts with them.
        steps(1);
    }
    std::string cubeTexture() { return cube->getComponent<Renderer>()->material()->mainTexture().name(); }
};

TEST(ChangeTextureTest, EachClickPutsARandomTextureOnTheCubesOwnMaterialOnly) {
    TextureScene s;
    const std::string names[] = {"brick", "moss", "sand"};
    std::set<std::string> seen;
    // With even odds, 60 picks miss one of three textures with a chance of about 3 * (2/3)^60,
    // below one in a billion.
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(s.button->click());
        // ASSERT rather than EXPECT, because the index is used on names[] below and a bad one
        // would read outside the array.
        ASSERT_GE(s.changer->textureIndex(), 0);
        ASSERT_LT(s.changer->textureIndex(), 3);
        EXPECT_EQ(s.cubeTexture(), names[s.changer->textureIndex()]);
        seen.insert(s.cubeTexture());
    }
    EXPECT_EQ(seen.size(), 3u) << "every candidate comes up";
    EXPECT_EQ(s.stone->mainTexture().name(), "base") << "the shared material is untouched";
    EXPECT_EQ(s.neighbour->getComponent<Renderer>()->sharedMaterial()->mainTexture().name(), "base");
    EXPECT_EQ(s.problems(), 0);
}

TEST(ChangeTextureTest, AnEmptyListChangesNothingAndSaysSo) {
    TextureScene s{Value(Value::Array{})};
    // The click is still delivered; only the texture change is skipped.
    EXPECT_TRUE(s.button->click());
    EXPECT_EQ(s.cubeTexture(), "base");
    EXPECT_EQ(s.logged(LogLevel::Error, "ChangeTexture on 'Button': field 'textures' is empty"), 1);
}

TEST(ChangeTextureTest, WithoutAButtonOrACubeRendererItSaysSoAndKeepsGoing) {
    test::EventsFixture f;
    f.named(f.object("Bare"));
    GameObject* o = f.object("Changer");
    auto* changer = o->addComponent<ChangeTexture>();
    f.setField(*changer, "cube", Value("Bare"));
    f.steps(2);
    EXPECT_EQ(f.logged(LogLevel::Error, "ChangeTexture on 'Changer': the object has no Button"), 1);
    EXPECT_EQ(f.logged(LogLevel::Error, "'Bare' of field 'cube' has no Renderer"), 1);
}

// --- SmoothLightByDistance ---

// A light of scene intensity 2 at the origin and the player walking along +X.
struct LightScene : test::EventsFixture {
    Light* light = nullptr;
    SmoothLightByDistance* fader = nullptr;
    GameObject* player = nullptr;

    explicit LightScene(float sceneIntensity = 2.0f, bool withPlayer = true) {
        GameObject* lamp = object("Lamp");
        light = lamp->addComponent<Light>();
        // Set before the fader's first frame, which switches the light off and keeps this value as
        // the level to fade up to.
        light->intensity = sceneIntensity;
        fader = lamp->addComponent<SmoothLightByDistance>();
        if (withPlayer) {
            // 20 units away is out of range, so the scene starts dark; the tag must be there
            // before the first frame, when the player is looked for.
            player = object("Hero", Vec3(20.0f, 0.0f, 0.0f));
            player->setTag("Player");
        }
        steps(1);
    }
    // Only for scenes with a player; without one the pointer is null.
    void at(float x) { player->transform().setPosition({x, 0.0f, 0.0f}); }
};

TEST(SmoothLightByDistanceTest, TheLightFadesUpWithinRangeAndDownAndOffOutsideIt) {
    LightScene s;
    EXPECT_FALSE(s.light->enabled());
    EXPECT_EQ(s.light->intensity, 0.0f);

    // Exactly at 5 units counts as near: one frame covers 2 x 0.02 = 4 % of the way.
    s.at(5.0f);
    s.steps(1);
    EXPECT_TRUE(s.light->enabled());
    EXPECT_NEAR(s.light->intensity, 2.0f * 0.04f, 1e-5f);
    // After 300 frames the gap to full, 2 * 0.96^300, is about 0.00001, well inside the tolerance.
    s.steps(299);
    EXPECT_NEAR(s.light->intensity, 2.0f, 1e-3f);

    // At 5.01 it fades and switches off once at or below 0.01: 2 x 0.96^n <= 0.01 first at n = 130.
    s.at(5.01f);
    s.steps(129);
    EXPECT_TRUE(s.light->enabled());
    EXPECT_GT(s.light->intensity, 0.01f);
    s.steps(1);
    EXPECT_FALSE(s.light->enabled());
    EXPECT_EQ(s.light->intensity, 0.0f);

    // Coming back fades it up from 0 again; a pause holds it.
    s.at(1.0f);
    s.steps(1);
    EXPECT_TRUE(s.light->enabled());
    // One step up from 0: had the light kept the 0.0099 it had faded to at switch-off, this would
    // read about 0.0895.
    EXPECT_NEAR(s.light->intensity, 0.08f, 1e-5f);
    s.engine.time().setTimeScale(0.0f);
    s.steps(50);
    EXPECT_NEAR(s.light->intensity, 0.08f, 1e-5f);
    EXPECT_EQ(s.problems(), 0);
}

TEST(SmoothLightByDistanceTest, ALightDimmerThanTheThresholdStillSwitchesOnNearThePlayer) {
    LightScene s(0.005f);
    s.at(0.0f);
    // The level stays under the 0.01 switch-off limit throughout, so that limit must apply only
    // out of range.
    s.steps(200);
    EXPECT_TRUE(s.light->enabled());
    EXPECT_NEAR(s.light->intensity, 0.005f, 1e-5f);
    s.at(6.0f);
    // Already below the limit, so the first frame out of range switches it off.
    s.steps(1);
    EXPECT_FALSE(s.light->enabled());
}

TEST(SmoothLightByDistanceTest, WithoutALightOrAPlayerItStaysInert) {
    {
        LightScene s(2.0f, false);
        // Placed right at the lamp, so a later search for the player would light it.
        GameObject* late = s.object("Late", Vec3(0.0f));
        late->setTag("Player");
        s.steps(50);
        EXPECT_FALSE(s.light->enabled()) << "the player is looked for on the first frame only";
        EXPECT_EQ(s.problems(), 0);
    }
    {
        test::EventsFixture f;
        f.object("Bare")->addComponent<SmoothLightByDistance>();
        f.object("Hero")->setTag("Player");
        f.steps(10);
        EXPECT_EQ(f.logged(LogLevel::Warning, "No Light component found on this GameObject."), 1);
        EXPECT_EQ(f.problems(), 1);
    }
    {
        // A broken fade rate switches without fading, and says so once.
        LightScene s;
        s.fader->fadeSpeed = NAN;
        s.at(0.0f);
        s.steps(3);
        // NaN would spoil the intensity if it were multiplied in; the level jumps straight to the
        // full 2 instead.
        EXPECT_EQ(s.light->intensity, 2.0f);
        EXPECT_EQ(s.logged(LogLevel::Warning, "field 'fadeSpeed' is not a number"), 1);
    }
}

} // namespace
} // namespace lantern
