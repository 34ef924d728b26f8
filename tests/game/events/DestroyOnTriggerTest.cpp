/*
 * Checks a trigger that removes one referenced object when a body enters and, if that body is the
 * player, leaves one effect at the removed object's world pose. The fixture records that pose up
 * front and collects each spawned effect, so tests can compare both after the object is gone.
 * Bodies are moved in and out of the volume to cause contacts, and the logged problems show how
 * unset fields are reported.
 */
#include "game/events/DestroyOnTrigger.h"

#include "tests/game/events/EventsFixture.h"
#include "tests/support/CodePrefab.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

// A trigger that removes a crate standing elsewhere, under a turned and moved parent (so its
// world pose differs from its local one), with a burst template that counts its copies.
struct CrateFixture : test::EventsFixture {
    DestroyOnTrigger* trigger = nullptr;
    // Tests read this reference as false once the crate has been destroyed.
    Ref<GameObject> crate;
    Vec3 crateWorldPosition{0.0f};
    Quat crateWorldRotation = identityRotation();
    std::vector<Ref<GameObject>> bursts;
    // The callback runs for each copy made, so the size of bursts is the number of effects
    // spawned.
    test::CodePrefab burst{"Burst", [this](World& w, Scene& scene, GameObject* parent) {
                               GameObject* o = w.createObject("Burst", &scene, parent, false);
                               bursts.emplace_back(o);
                               return o;
                           }};

    CrateFixture() {
        GameObject* shelf = object("Shelf", Vec3(5.0f, 0.0f, 3.0f));
        shelf->transform().setLocalRotation(eulerToRotation(Vec3(0.0f, 90.0f, 0.0f)));
        crate = Ref<GameObject>(object("Crate", Vec3(1.0f, 2.0f, 0.0f), shelf));
        crate->transform().setLocalRotation(eulerToRotation(Vec3(0.0f, 30.0f, 0.0f)));
        // Stored now because the crate no longer exists when the effect is compared with it. The
        // two yaws add up to 120 degrees in the world against 30 locally, so an effect placed by
        // the local pose would fail.
        crateWorldPosition = crate->transform().position();
        crateWorldRotation = crate->transform().rotation();
        trigger = volume<DestroyOnTrigger>();
        trigger->objToDestroy = crate;
        trigger->effect = &burst;
        steps(1);
    }
};

TEST(DestroyOnTrigger, ThePlayerRemovesTheObjectAndLeavesOneEffectWhereItStood) {
    CrateFixture f;
    GameObject* player = f.body("Player", "Player");
    f.enter(*player);
    EXPECT_FALSE(f.crate);
    ASSERT_EQ(f.bursts.size(), 1u);
    ASSERT_TRUE(f.bursts[0]);
    const Transform& placed = f.bursts[0]->transform();
    EXPECT_NEAR(glm::distance(placed.position(), f.crateWorldPosition), 0.0f, 1e-5f);
    // A quaternion and its negation are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(placed.rotation(), f.crateWorldRotation)), 1.0f, 1e-5f);
    EXPECT_EQ(f.bursts[0]->parent(), nullptr) << "placed at the top of the scene, not under the trigger";

    // The player has to leave first, so that the second entry is a new contact.
    f.leave(*player);
    f.enter(*player);
    EXPECT_EQ(f.bursts.size(), 1u) << "spent once the crate is gone";
    EXPECT_EQ(f.problems(), 0);
}

TEST(DestroyOnTrigger, AnotherBodyRemovesTheObjectWithoutAnyEffect) {
    // The lowercase tag shows that the comparison with "Player" is case-sensitive.
    for (const char* tag : {"Enemy", "player"}) {
        CrateFixture f;
        GameObject* enemy = f.body("Other", tag);
        GameObject* player = f.body("Player", "Player");
        f.enter(*enemy);
        EXPECT_FALSE(f.crate) << tag;
        EXPECT_TRUE(f.bursts.empty()) << tag;
        // The crate is already gone, so even the player's entry must not spawn an effect.
        f.enter(*player);
        EXPECT_TRUE(f.bursts.empty()) << tag << ": nothing left to spawn for";
        EXPECT_EQ(f.problems(), 0) << tag;
    }
}

TEST(DestroyOnTrigger, MissingFieldsAreNamedOnceAndSkipped) {
    {
        CrateFixture f;
        f.trigger->effect = nullptr;
        GameObject* player = f.body("Player", "Player");
        f.enter(*player);
        EXPECT_FALSE(f.crate) << "removed even without an effect";
        EXPECT_EQ(f.logged(LogLevel::Error, "DestroyOnTrigger on 'Volume': field 'effect' is not set"), 1);
        EXPECT_EQ(f.problems(), 1);
    }
    {
        CrateFixture f;
        f.trigger->objToDestroy = nullptr;
        GameObject* player = f.body("Player", "Player");
        // Three entries with the field unset must give a single error, not one for each contact.
        for (int visit = 0; visit < 3; ++visit) {
            f.enter(*player);
            f.leave(*player);
        }
        // The crate still stands in the scene; only the trigger's reference to it was cleared.
        EXPECT_TRUE(f.crate);
        EXPECT_TRUE(f.bursts.empty());
        EXPECT_EQ(f.logged(LogLevel::Error, "DestroyOnTrigger on 'Volume': field 'objToDestroy' is not set"),
                  1);
        EXPECT_EQ(f.problems(), 1);
    }
}

} // namespace
} // namespace lantern
