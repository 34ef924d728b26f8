/*
 * Drives the battery counter and the flashlight together through a shared fixture and reads the
 * outcome from the label, the charge, the light and the log. The count is a fraction in which one
 * battery is 0.01, so 0.05 is the full five. The tests set fields directly, run a frame so that
 * the component acts on them, and tap B to reload.
 */
#include "game/equipment/BatteryUI.h"
#include "engine/audio/Audio.h"
#include "tests/game/equipment/EquipmentFixture.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

using test::EquipmentFixture;

TEST(BatteryUI, LabelFollowsTheCountInHundredths) {
    EquipmentFixture f;
    // The last entry repeats because the sixth addition, about 0.06, is cut back to 0.05 before
    // the label is read.
    const char* labels[] = {"0 / 5", "1 / 5", "2 / 5", "3 / 5", "4 / 5", "5 / 5", "5 / 5"};
    for (int added = 0; added <= 6; ++added) {
        if (added > 0)
            f.batteries->Batteries += 0.01f; // as a pickup adds, one 32-bit step at a time
        f.frames(1);
        EXPECT_EQ(f.batteryLabel->text, labels[added]) << added << " added";
        EXPECT_EQ(f.batteries->EnableBattery, added < 5) << added << " added";
    }
    EXPECT_EQ(f.batteries->Batteries, 0.05f) << "a sixth battery is cut back to five";
    f.batteries->Batteries = -0.5f;
    f.frames(1);
    EXPECT_EQ(f.batteries->Batteries, 0.0f);
    EXPECT_EQ(f.batteryLabel->text, "0 / 5");
}

TEST(BatteryUI, ReloadRefillsBelowNinetyAndSpendsOneBattery) {
    struct Case {
        float charge;
        float batteries;
        float chargeAfter;
        const char* labelAfter;
    };
    const Case cases[] = {
        {89.9f, 0.02f, 100.0f, "1 / 5"}, // refilled, one spent
        {90.0f, 0.02f, 90.0f, "2 / 5"},  // full enough: nothing spent
        {10.0f, 0.0f, 10.0f, "0 / 5"},   // no spare battery
    };
    for (const Case& c : cases) {
        EquipmentFixture f;
        f.batteries->ReloadBatteriesSound = f.engine.assets().get<AssetKind::Clip>("click");
        f.flashlight->batteryPercentage = c.charge;
        f.batteries->Batteries = c.batteries;
        f.frames(1);
        f.tap(Key::B);
        EXPECT_FLOAT_EQ(f.flashlight->batteryPercentage, c.chargeAfter) << c.charge;
        EXPECT_EQ(f.batteryLabel->text, c.labelAfter) << c.charge;
        // A final charge of 100 doubles as the sign that a reload took place, since no case starts
        // at 100; only then is one sound expected.
        EXPECT_EQ(f.engine.audio().played().size(), c.chargeAfter == 100.0f ? 1u : 0u) << c.charge;
    }
}

TEST(BatteryUI, AReloadRelightsAFlashlightThatRanEmptyWhileOn) {
    EquipmentFixture f;
    f.flashlight->on = true;
    f.flashlight->batteryPercentage = 0.0f;
    // Starting from a dark light, the intensity above 2.0 at the end has to come from the reload.
    f.light->intensity = 0.0f;
    f.batteries->Batteries = 0.01f;
    f.frames(1);
    f.tap(Key::B);
    f.frames(8);
    EXPECT_EQ(f.picture(), "Battery_100");
    EXPECT_GT(f.light->intensity, 2.0f);
    EXPECT_TRUE(f.light->enabled());
}

TEST(BatteryUI, AMissingLabelIsReportedOnceAndTheCountStillKept) {
    EquipmentFixture f;
    f.batteries->BatteryLabel = {};
    // Nine batteries' worth: the cut to five shows that the count is still processed without a
    // label, and three frames show that the report does not repeat.
    f.batteries->Batteries = 0.09f;
    f.frames(3);
    EXPECT_EQ(f.batteries->Batteries, 0.05f);
    EXPECT_FALSE(f.batteries->EnableBattery);
    EXPECT_EQ(f.logged("BatteryUI on 'Flashlight': field 'BatteryLabel' is not set"), 1);
}

} // namespace
} // namespace lantern
