/*
 * Checks that a pair of layers switched off in the physics settings neither touches nor triggers,
 * whichever side holds the layer. Settings are filled in locally and count only once handed to
 * setSettings. The first test drops a fresh ball per layer pair through landsOn, while the others
 * build a scene by hand and change layers or parts within it.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

class LayerCollisionTest : public test::PhysicsTest {
protected:
    // A ball dropped from 1 above a floor; true when it rests on it after a second.
    bool landsOn(GameObject& floor, int ballLayer, int steps = 50) {
        // Floors here are 1 thick and centred at y 0, so their top is at 0.5. A ball of radius 0.5
        // starts with its centre at 1.5 and comes to rest at 1.0.
        GameObject* ball = object("Ball", floor.transform().position() + Vec3(0, 1.5f, 0));
        ball->setLayer(ballLayer);
        sphere(*ball, 0.5f);
        body(*ball, true);
        this->steps(steps);
        // Comparing with the floor's centre tells the two outcomes apart: a held ball ends near
        // 1.0, one that passes through falls about 5 in the second and ends near -3.5.
        const bool resting = ball->transform().position().y > floor.transform().position().y;
        world().destroyNow(*ball);
        return resting;
    }
};

TEST_F(LayerCollisionTest, SettingsDecideWhichLayersMeetBothWays) {
    GameObject* floor = wall("Floor", {0, 0, 0}, {10, 1, 10});
    floor->setLayer(9);
    EXPECT_TRUE(landsOn(*floor, 8));

    PhysicsSettings settings;
    settings.setLayersCollide(8, 9, false);
    EXPECT_FALSE(settings.layersCollide(9, 8));
    physics().setSettings(settings);
    EXPECT_FALSE(landsOn(*floor, 8));
    EXPECT_TRUE(landsOn(*floor, 10));

    // One side saying no is enough.
    settings = PhysicsSettings{};
    // Clears bit 10 in row 9 only; row 10 still allows 9. The fresh settings above also let 8 and
    // 9 meet again, which the last drop confirms.
    settings.collisionMasks[9] &= ~(1u << 10);
    EXPECT_FALSE(settings.layersCollide(10, 9));
    physics().setSettings(settings);
    EXPECT_FALSE(landsOn(*floor, 10));
    EXPECT_TRUE(landsOn(*floor, 8));
}

TEST_F(LayerCollisionTest, ALayerChangedAtRunTimeIsAppliedAtTheNextStep) {
    GameObject* floor = wall("Floor", {0, 0, 0}, {10, 1, 10});
    PhysicsSettings settings;
    settings.setLayersCollide(0, 8, false);
    physics().setSettings(settings);
    GameObject* ball = object("Ball", {0, 1.5f, 0});
    sphere(*ball, 0.5f);
    body(*ball, true);
    steps(50);
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f);
    // The ball is already at rest here, so the change has to release a contact that exists, not
    // just prevent a new one.
    ball->setLayer(8);
    steps(50);
    EXPECT_LT(ball->transform().position().y, 0.0f) << "fell through";
    ball->setLayer(0);
    floor->setLayer(8);
    ball->transform().setPosition({0, 1.5f, 0});
    // A moved transform keeps the body's velocity, so without this the ball would restart with the
    // speed of its long fall.
    ball->getComponent<Rigidbody>()->setVelocity(Vec3(0.0f));
    steps(50);
    EXPECT_LT(ball->transform().position().y, 0.0f) << "the floor's layer counts as well";
}

TEST_F(LayerCollisionTest, PartsOfOneBodyOnOtherLayersAreFilteredEachOnItsOwn) {
    wall("Floor", {0, 0, 0}, {10, 1, 10});
    PhysicsSettings settings;
    settings.setLayersCollide(0, 8, false);
    physics().setSettings(settings);
    GameObject* cart = object("Cart", {0, 3, 0});
    body(*cart, true)->setFreezeRotation(true);           // it rests on one part, off its centre
    GameObject* ghost = object("Ghost", {0, 2, 0}, cart); // hangs below, passes through floors
    ghost->setLayer(8);
    box(*ghost, Vec3(0.5f));
    // Positions are in world space, so the wheel sits 2 to the side of the cart and the ghost 1
    // below it. As the wheel comes down from 3 to 1, the ghost goes from 2 to 0, the middle of the
    // floor.
    GameObject* wheel = object("Wheel", {2, 3, 0}, cart);
    sphere(*wheel, 0.5f);
    steps(100);
    EXPECT_NEAR(wheel->transform().position().y, 1.0f, 0.1f) << "the wheel rests on the floor";
    EXPECT_LT(ghost->transform().position().y, 0.5f) << "the ghost part is inside it";
}

TEST_F(LayerCollisionTest, TriggerPairsFollowTheLayersToo) {
    struct Counter : Component {
        int enters = 0;
        void onTriggerEnter(Collider&) override { ++enters; }
    };
    GameObject* zone = object("Zone");
    zone->setLayer(9);
    box(*zone, Vec3(2.0f), true);
    auto* counter = zone->addComponent<Counter>();
    PhysicsSettings settings;
    settings.setLayersCollide(8, 9, false);
    physics().setSettings(settings);
    GameObject* ball = object("Ball");
    ball->setLayer(8);
    sphere(*ball, 0.5f);
    body(*ball)->setIsKinematic(true);
    steps(2);
    EXPECT_EQ(counter->enters, 0);
    // The ball has lain inside the zone all along. Allowing the pair is enough for an enter,
    // without any movement, and the second step must not count it again.
    ball->setLayer(0);
    steps(2);
    EXPECT_EQ(counter->enters, 1);
}

} // namespace
} // namespace lantern
