/*
 * Exercises picking up batteries and the flashlight by calling UseObject() directly. A use acts on
 * the flashlight object's components, shows a text on the one shared message label and leaves a
 * routine that hides the label later, so the tests run frames in between to reach each deadline.
 * The battery count is kept in hundredths, 0.01 for one battery and 0.05 for the limit of five,
 * and the counter label is read only after a frame has run.
 */
#include "engine/audio/Audio.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "game/equipment/BatteryPickup.h"
#include "game/equipment/FlashlightPickup.h"
#include "tests/game/equipment/EquipmentFixture.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

struct PickupFixture : test::EquipmentFixture {
    // Adds the Renderer and BoxCollider that hidden() dereferences, and a click sound so that uses
    // can be counted from the played sounds.
    template <class P> P* pickup(const std::string& name) {
        GameObject* o = world().createObject(name);
        o->addComponent<Renderer>();
        o->addComponent<BoxCollider>();
        auto* p = o->addComponent<P>();
        p->pickupSound = engine.assets().get<AssetKind::Clip>("click");
        return p;
    }
    // The object itself has to stay active while its renderer and collider go off, since the
    // pickup's routine still has to hide the message later.
    bool hidden(const Component& pickup) const {
        const GameObject& o = pickup.gameObject();
        return o.activeSelf() && !o.getComponent<Renderer>()->enabled() &&
               !o.getComponent<BoxCollider>()->enabled();
    }
    bool messageShown() const { return messageLabel->enabled(); }
};

TEST(BatteryPickup, AddsABatteryHidesItselfAndShowsItsMessageForTwoSeconds) {
    PickupFixture f;
    auto* battery = f.pickup<BatteryPickup>("Battery");
    f.frames(1);
    battery->UseObject();
    EXPECT_TRUE(battery->Enabled);
    EXPECT_TRUE(f.hidden(*battery));
    EXPECT_EQ(f.messageLabel->text, "Battery +1");
    EXPECT_TRUE(f.messageShown());
    EXPECT_EQ(f.engine.audio().played().size(), 1u);
    f.frames(1);
    EXPECT_EQ(f.batteryLabel->text, "1 / 5");
    // With the frame above this reaches 2 s after the use.
    f.seconds(1.75);
    EXPECT_FALSE(f.messageShown()) << "hidden 2 s after the use";
    EXPECT_TRUE(battery->EnableMessageMax);
}

TEST(BatteryPickup, AtFiveBatteriesShowsTheMaxMessageOnceForSevenSeconds) {
    PickupFixture f;
    auto* battery = f.pickup<BatteryPickup>("Battery");
    f.batteries->Batteries = 0.05f;
    f.frames(1);
    battery->UseObject();
    EXPECT_FALSE(battery->Enabled);
    EXPECT_FALSE(f.hidden(*battery)) << "a refused pickup stays available";
    EXPECT_EQ(f.messageLabel->text, "You have Max Batteries");
    f.seconds(1.0);
    // This text would be overwritten if the second use showed its message again.
    f.messageLabel->text = "something else";
    battery->UseObject(); // within the 7 s: shows nothing
    EXPECT_EQ(f.messageLabel->text, "something else");
    f.seconds(3.0); // 4 s after the use: half way through the fade
    EXPECT_NEAR(f.messageLabel->fadeAlpha(), 0.5f, 1e-4f);
    // Reaches 6.75 s, the last frame before the limit; the refused second use at 1 s has not
    // restarted the 7 s.
    f.seconds(2.75);
    EXPECT_TRUE(f.messageShown());
    f.frames(1); // 7 s
    EXPECT_FALSE(f.messageShown());
    EXPECT_EQ(f.batteries->Batteries, 0.05f);
    EXPECT_TRUE(f.engine.audio().played().empty());
}

TEST(BatteryPickup, TwoPickupsASecondApartShareTheLabel) {
    PickupFixture f;
    auto* first = f.pickup<BatteryPickup>("Battery 1");
    auto* second = f.pickup<BatteryPickup>("Battery 2");
    second->PickupTEXT = "Second battery";
    f.frames(1);
    first->UseObject();
    f.seconds(1.0);
    second->UseObject();
    EXPECT_EQ(f.messageLabel->text, "Second battery") << "replaced at once";
    // 2 s after the first use but only 1 s after the second, whose text is cut short.
    f.seconds(1.0);
    EXPECT_FALSE(f.messageShown()) << "the first pickup's routine hides the label at its own time";
    EXPECT_EQ(f.batteryLabel->text, "2 / 5");
}

TEST(BatteryPickup, ADoubleBatteryAtFourLeavesFive) {
    PickupFixture f;
    auto* battery = f.pickup<BatteryPickup>("Battery");
    battery->BatteryAdd = 0.02f;
    f.batteries->Batteries = 0.04f;
    f.frames(1);
    // 0.04 + 0.02 would be 0.06; the count is held at 0.05.
    battery->UseObject();
    f.frames(1);
    EXPECT_EQ(f.batteries->Batteries, 0.05f);
    EXPECT_EQ(f.batteryLabel->text, "5 / 5");
}

TEST(FlashlightPickup, EnablesTheFlashlightShowsItsPanelAndHidesItself) {
    for (bool message : {false, true}) {
        PickupFixture f;
        GameObject* panel = f.world().createObject("FlashlightPanel");
        auto* pickup = f.pickup<FlashlightPickup>("FlashlightPickup");
        pickup->FlashLight = Ref<GameObject>(f.flashlightObject);
        pickup->UIPanel = Ref<GameObject>(panel);
        pickup->PickupMessage = message;
        // The pickup switches its panel off on its first frame, so this frame must come before the
        // check.
        f.frames(1);
        EXPECT_FALSE(panel->activeSelf()) << "hidden until the pickup";
        pickup->UseObject();
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_TRUE(f.flashlight->PickedFlashlight);
        EXPECT_TRUE(f.hidden(*pickup));
        EXPECT_EQ(f.engine.audio().played().size(), 1u);
        EXPECT_EQ(f.messageShown(), message);
        if (!message) {
            EXPECT_TRUE(f.messageLabel->text.empty());
            continue;
        }
        EXPECT_EQ(f.messageLabel->text, "You have picked up a Flashlight");
        f.seconds(4.0);
        EXPECT_NEAR(f.messageLabel->fadeAlpha(), 0.5f, 1e-4f);
        // 7.75 s after the use, one frame short of the 8 s.
        f.seconds(3.75);
        EXPECT_TRUE(f.messageShown());
        f.frames(1);
        EXPECT_FALSE(f.messageShown()) << "hidden 8 s after the use";
    }
}

TEST(Pickups, MissingFlashlightOrLabelIsReportedAndNothingBreaks) {
    PickupFixture f;
    auto* battery = f.pickup<BatteryPickup>("Battery");
    // Leaves f.messageLabel without its object, so messageShown() cannot be used from here on.
    f.world().destroyNow(f.messageLabel->gameObject());
    f.frames(1);
    battery->UseObject();
    f.frames(1);
    EXPECT_EQ(f.batteryLabel->text, "1 / 5") << "the battery still counts without a message label";
    EXPECT_EQ(f.logged("no active object 'UI_MessageLabel'"), 1);

    // Takes the script, BatteryUI and Light with it; the pickup made next has nothing to add to,
    // so it refuses the use and stays visible.
    f.world().destroyNow(*f.flashlightObject);
    auto* another = f.pickup<BatteryPickup>("Another");
    f.frames(1);
    another->UseObject();
    EXPECT_FALSE(f.hidden(*another));
    EXPECT_EQ(f.logged("no active object 'Flashlight' with a BatteryUI"), 1);
}

} // namespace
} // namespace lantern
