/*
 * Checks how the flashlight switches, drains, picks its picture and brightness, and reports a bad
 * set-up. Each test builds its own EquipmentFixture, sets the script's fields directly and then
 * runs a known number of frames, so the expected charge follows from frame length times frame
 * count. Game time drives the switch timer, the drain and the fade alike, which is why a time
 * scale of 0 freezes them all.
 */
#include "game/equipment/FlashlightScript.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "tests/game/equipment/EquipmentFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lantern {
namespace {

using test::EquipmentFixture;

TEST(FlashlightScript, SwitchNeedsThePickupAndThreeTenthsOfASecondSinceTheLastSwitch) {
    EquipmentFixture f;
    f.tap(Key::F, 0.125); // not picked up yet
    f.flashlight->PickedFlashlight = true;
    f.tap(Key::F, 0.125); // 0.25 s after the start: too early
    EXPECT_FALSE(f.flashlight->on);
    f.tap(Key::F, 0.125); // 0.375 s
    EXPECT_TRUE(f.flashlight->on);
    f.tap(Key::F, 0.25); // 0.25 s after the switch: ignored, and the timer is not reset
    EXPECT_TRUE(f.flashlight->on);
    f.tap(Key::F, 0.0625); // 0.3125 s after the switch
    EXPECT_FALSE(f.flashlight->on);
    ASSERT_EQ(f.engine.audio().played().size(), 0u) << "no click sound set";
}

TEST(FlashlightScript, DrainsOverItsLifeAndStaysOnWhenEmpty) {
    EquipmentFixture f;
    const double dt = 0.1875; // drains exactly 0.0625 per frame with the default life of 300 s
    f.flashlight->PickedFlashlight = true;
    f.flashlight->ClickSound = f.engine.assets().get<AssetKind::Clip>("click");
    // Two frames make 0.375 s, past the 0.3 s the switch needs; the flashlight is off, so nothing
    // drains yet.
    f.frames(2, dt);
    f.tap(Key::F, dt);
    ASSERT_TRUE(f.flashlight->on);
    ASSERT_EQ(f.engine.audio().played().size(), 1u);
    EXPECT_FLOAT_EQ(f.engine.audio().played().back().volume, 0.75f);
    EXPECT_TRUE(f.light->enabled());

    // 14.8125 s is 79 frames; with the switch frame that makes 80, and 80 * 0.0625 = 5 takes the
    // charge from 100 to 95.
    f.seconds(15.0 - dt, dt); // 15 s lit, counting the switch frame
    EXPECT_EQ(f.flashlight->batteryPercentage, 95.0f);
    EXPECT_EQ(f.picture(), "Battery_95") << "a charge on a limit belongs to the lower band";

    // 1520 frames * 0.0625 = 95, which empties it exactly.
    f.seconds(285.0, dt);
    EXPECT_EQ(f.flashlight->batteryPercentage, 0.0f);
    EXPECT_EQ(f.picture(), "Battery_0_red");
    f.seconds(10.0, dt);
    EXPECT_NEAR(f.light->intensity, 0.0f, 1e-3f);
    f.tap(Key::F, dt);
    EXPECT_TRUE(f.flashlight->on) << "an empty flashlight cannot be switched off";
    EXPECT_TRUE(f.light->enabled());
}

TEST(FlashlightScript, ChargeBandsPickPictureAndIntensity) {
    struct Case {
        float charge;
        const char* picture;
        float target;
    };
    const Case cases[] = {
        {100.0f, "Battery_100", 3.0f}, {95.01f, "Battery_100", 3.0f}, {95.0f, "Battery_95", 2.8f},
        {50.0f, "Battery_50", 1.0f},   {45.0f, "Battery_45", 0.9f},   {5.0f, "Battery_5", 0.1f},
        {1.01f, "Battery_5", 0.1f},    {1.0f, "Battery_0_red", 0.0f}, {0.0f, "Battery_0_red", 0.0f}};
    for (const Case& c : cases) {
        EquipmentFixture f;
        f.flashlight->batteryPercentage = c.charge;
        f.light->intensity = 1.0f;
        f.frames(1); // off: no drain; the intensity moves a quarter (half in the last band) of the way
        EXPECT_EQ(f.picture(), c.picture) << c.charge;
        // From 1.0, a target of 3 gives 1.5, one of 0.1 gives 0.775, and the last band's 0 gives
        // 0.5.
        const float t = c.target == 0.0f ? 0.5f : 0.25f;
        EXPECT_FLOAT_EQ(f.light->intensity, 1.0f + (c.target - 1.0f) * t) << c.charge;
        EXPECT_FALSE(f.light->enabled());
    }
}

TEST(FlashlightScript, NothingMovesWhileTheGameIsPaused) {
    EquipmentFixture f;
    f.flashlight->PickedFlashlight = true;
    f.flashlight->on = true;
    f.flashlight->batteryPercentage = 150.0f;
    f.light->intensity = 1.0f;
    f.engine.time().setTimeScale(0.0f);
    f.frames(4);
    EXPECT_EQ(f.flashlight->batteryPercentage, 100.0f) << "a charge above 100 is cut on the first frame";
    EXPECT_EQ(f.light->intensity, 1.0f);
    // The paused frames added nothing to the timer, so this press still comes too early and on
    // keeps the value the test set.
    f.tap(Key::F);
    EXPECT_TRUE(f.flashlight->on) << "the switch timer does not advance while paused";
}

TEST(FlashlightScript, ABatteryLifeOfZeroIsReportedOnceAndDrainsAtTheDefault) {
    EquipmentFixture f;
    f.flashlight->batteryLifeInSec = 0.0f;
    f.flashlight->on = true;
    f.engine.time().setTimeScale(0.0f);
    f.frames(2); // a frame time of 0 would give 0 / 0
    f.engine.time().setTimeScale(1.0f);
    // 12 lit frames of 0.25 s at 100 / 300 per second drain 1; a third is not exact in binary,
    // hence the tolerance.
    f.seconds(3.0);
    EXPECT_NEAR(f.flashlight->batteryPercentage, 99.0f, 1e-4f);
    EXPECT_EQ(f.logged("FlashlightScript on 'Flashlight': field 'batteryLifeInSec' must be above 0, got 0"),
              1);
}

TEST(FlashlightScript, MissingPictureAndLightAreReportedOnce) {
    EquipmentFixture f;
    f.flashlight->FlashlightSprite = {};
    // Removes only the Light and leaves its object and script; f.light must not be used after
    // this.
    f.light->gameObject().world().destroyNow(*f.light);
    f.flashlight->on = true;
    // Three frames, so a message repeated every frame would be counted three times.
    f.frames(3);
    EXPECT_EQ(f.logged("field 'FlashlightSprite' is not set"), 1);
    EXPECT_EQ(f.logged("the object has no Light"), 1);
    EXPECT_LT(f.flashlight->batteryPercentage, 100.0f) << "the charge is still kept";
}

} // namespace
} // namespace lantern
