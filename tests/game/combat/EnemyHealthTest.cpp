/*
 * Drives an enemy's health through melee contacts and direct TakeDamage calls, and checks hook
 * order, the retagging of its object tree and the moment of its destruction. Each test builds a
 * fresh EnemyFixture, sets fields and attaches recorders, and runs at least one frame before it
 * deals damage. The recorded names collect in the fixture until take() hands them over and empties
 * the record, so an expectation covers just what happened since the previous take().
 */
#include "game/combat/EnemyHealth.h"
#include "engine/scene/TagsAndLayers.h"
#include "game/combat/MeleeAttackJ.h"

#include "tests/game/combat/CombatFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace lantern {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// An enemy "Arena/Boss" tagged "Enemy", with an arm and a hand, and an inactive shield with a strap.
struct EnemyFixture : test::HealthFixture {
    GameObject* boss = nullptr;
    EnemyHealth* health = nullptr;
    // Held as Ref because a Ref reads as null once its object is destroyed; the raw boss and
    // health pointers dangle by then.
    std::vector<Ref<GameObject>> tree; // the boss and every descendant

    EnemyFixture() {
        engine.tags().addTag("Enemy");
        engine.tags().addTag("Corpse");
        boss = object("Boss", Vec3(0.0f), object("Arena"));
        health = boss->addComponent<EnemyHealth>();
        GameObject* arm = object("Arm", Vec3(0.0f), boss);
        GameObject* hand = object("Hand", Vec3(0.0f), arm);
        GameObject* shield = object("Shield", Vec3(0.0f), boss);
        GameObject* strap = object("Strap", Vec3(0.0f), shield);
        shield->setActive(false);
        for (GameObject* o : {boss, arm, hand, shield, strap}) {
            o->setTag("Enemy");
            tree.emplace_back(o);
        }
    }
    void thresholds(const std::vector<std::pair<float, std::string>>& entries) {
        for (const auto& entry : entries) {
            HealthThresholdEvent e;
            e.healthThreshold = entry.first;
            health->healthThresholdEvents.push_back(e);
        }
        // Recorders are attached in a second pass, after the last push_back, because growing the
        // vector can move its elements.
        for (std::size_t i = 0; i < entries.size(); ++i)
            record(health->healthThresholdEvents[i].onThresholdReached, entries[i].second);
    }
    // Keeps the order of tree and puts "gone" for a destroyed member, so one comparison with five
    // equal strings covers retagging and destruction alike.
    std::vector<std::string> tags() const {
        std::vector<std::string> out;
        for (const auto& member : tree)
            out.push_back(member ? member->tag() : "gone");
        return out;
    }
};

TEST(EnemyHealth, TheTenthDefaultMeleeHitKillsAndDestroysAtOnce) {
    EnemyFixture f;
    f.box(*f.boss);
    f.kinematicBody(*f.boss);
    f.boss->transform().setPosition({-5.0f, 0.0f, 0.0f});
    // The tenth hit destroys the object, so the loop works through this Ref, which can be tested
    // for null afterwards.
    Ref<GameObject> boss(f.boss);
    f.volume<MeleeAttackJ>("Sword");
    f.record(f.health->onDamageEvents, "damage");
    f.record(f.health->onDeathEvents, "death");
    f.steps(2);
    for (int hit = 1; hit <= 10; ++hit) {
        boss->transform().setPosition({0.0f, 0.0f, 0.0f});
        f.steps(1);
        // The health is not read after the tenth hit, since the component has gone with its
        // object. After the ninth it stands at 100 - 90 = 10.
        if (hit < 10) {
            EXPECT_FLOAT_EQ(f.health->currentHealth, 100.0f - 10.0f * static_cast<float>(hit));
            // Leaving for a step ends the overlap, so the next move to the origin counts as a new
            // hit.
            boss->transform().setPosition({-5.0f, 0.0f, 0.0f});
            f.steps(1);
        }
    }
    EXPECT_EQ(boss.get(), nullptr) << "destroyed at the end of the frame of the lethal hit";
    const auto seen = f.take();
    // The lethal hit counts here too: it fires the damage hook first and the death hook last.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "damage"), 10);
    EXPECT_EQ(seen.back(), "death");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "death"), 1);
}

// A hit that is not positive, or lands on a dead enemy during its destroy delay, changes nothing,
// fires no hook (not even a threshold every accepted hit would reach) and plays no effect.
TEST(EnemyHealth, IgnoredHitsChangeNothing) {
    const struct {
        const char* name;
        float damage;
        bool deadFirst;
    } cases[] = {
        {"zero", 0.0f, false},
        {"negative", -5.0f, false},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), false},
        {"after death", 10.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyFixture f;
        // With this delay the dead enemy is still waiting for its destruction when the second hit
        // of the "after death" case lands.
        f.health->destroyDelay = 5.0f;
        // The threshold equals full health, so even a hit of 10, leaving 90, would reach it.
        // Silence therefore means that the hit was refused, not that it was too small.
        f.thresholds({{100.0f, "threshold"}});
        ParticleSystem* blood = f.effect("Blood");
        f.health->damageParticleSystems = {Ref<ParticleSystem>(blood)};
        f.record(f.health->onDamageEvents, "damage");
        f.record(f.health->onDeathEvents, "death");
        f.run(1, f.frameTime);
        if (c.deadFirst) {
            f.health->TakeDamage(100.0f);
            EXPECT_THAT(f.take(), ElementsAre("damage", "threshold", "death"));
        }
        // This is 100 in the first three cases and 0 after the lethal hit.
        const float before = f.health->currentHealth;
        const int plays = blood->playCount();
        f.health->TakeDamage(c.damage);
        EXPECT_FLOAT_EQ(f.health->currentHealth, before);
        EXPECT_THAT(f.take(), IsEmpty());
        EXPECT_EQ(blood->playCount(), plays);
    }
}

TEST(EnemyHealth, ThresholdsFireInListOrderOncePerValueForLife) {
    EnemyFixture f;
    f.thresholds({{30.0f, "30"}, {50.0f, "50"}, {30.0f, "30 again"}, {0.0f, "0"}});
    f.record(f.health->onDamageEvents, "damage");
    f.record(f.health->onDeathEvents, "death");
    f.run(1, f.frameTime);
    // 100 - 80 = 20 passes both 30 and 50, which fire in list order and not by size. "30 again"
    // stays silent because the value 30 has already fired, and 0 is not reached.
    f.health->TakeDamage(80.0f);
    EXPECT_THAT(f.take(), ElementsAre("damage", "30", "50"));
    // A health of 10 is still below 30 and 50, but neither value fires a second time.
    f.health->TakeDamage(10.0f);
    EXPECT_THAT(f.take(), ElementsAre("damage"));
    f.health->TakeDamage(10.0f);
    EXPECT_THAT(f.take(), ElementsAre("damage", "0", "death")) << "exactly 0 is death";
}

// The dead enemy and all its descendants, the inactive ones too, carry newTag before it goes;
// with no newTag, or an undefined one, they keep their tags and the enemy is still destroyed.
TEST(EnemyHealth, DeathRetagsTheWholeTreeThenDestroysIt) {
    const struct {
        const char* newTag;
        const char* expected;
        int errors;
    } cases[] = {
        {"", "Enemy", 0},
        {"Corpse", "Corpse", 0},
        {"Nope", "Enemy", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newTag);
        EnemyFixture f;
        f.health->newTag = c.newTag;
        f.run(1, f.frameTime);
        f.health->TakeDamage(100.0f);
        // No frame has run since the hit, so the new tags must be set within TakeDamage itself;
        // the destruction waits for the next frame.
        EXPECT_EQ(f.tags(), std::vector<std::string>(5, c.expected));
        EXPECT_EQ(f.logged(LogLevel::Error,
                           "EnemyHealth on 'Arena/Boss': field 'newTag' names the undefined tag "
                           "'Nope'"),
                  c.errors);
        EXPECT_EQ(f.problems(), c.errors) << "one line for the whole tree";
        f.run(1, f.frameTime);
        EXPECT_EQ(f.tags(), std::vector<std::string>(5, "gone"));
    }
}

// Death comes at 1 s of game time and the delay is 2 s, so the tree has to last past 2.75 s and be
// gone by 3 s.
TEST(EnemyHealth, ACorpseWithADestroyDelayStaysRefreshedAndIgnoredUntilTheDelayRunsOutInGameTime) {
    EnemyFixture f;
    f.health->destroyDelay = 2.0f;
    f.health->newTag = "Corpse";
    Slider* bar = f.slider();
    f.health->healthSlider = Ref<Slider>(bar);
    f.record(f.health->onDeathEvents, "death");
    f.runUntil(1.0);
    EXPECT_FLOAT_EQ(bar->value, 1.0f);
    f.health->TakeDamage(120.0f);
    // 100 - 120 = -20, and -20 / 100 = -0.2: neither the health nor the bar is held at 0.
    EXPECT_FLOAT_EQ(bar->value, -0.2f);
    EXPECT_TRUE(f.world().findAllWithTag("Enemy").empty()) << "tag searches stop seeing it at once";
    // Writing the field directly bypasses TakeDamage, so only the repeating refresh can bring -50
    // / 100 = -0.5 to the bar.
    f.health->currentHealth = -50.0f;
    f.runUntil(1.25);
    EXPECT_FLOAT_EQ(bar->value, -0.5f) << "the repeating refresh goes on during the delay";

    f.engine.time().setTimeScale(0.0f);
    // These frames add no game time at scale 0, so the delay goes on from 1.25 s afterwards.
    f.run(40, f.frameTime);
    f.engine.time().setTimeScale(1.0f);
    f.runUntil(2.75);
    EXPECT_EQ(f.tags(), std::vector<std::string>(5, "Corpse"));
    f.runUntil(3.0);
    EXPECT_EQ(f.tags(), std::vector<std::string>(5, "gone"));
    EXPECT_THAT(f.take(), ElementsAre("death"));
}

TEST(EnemyHealth, AFullHealthOfZeroIsReportedOnceAndNeverReachesTheSlider) {
    EnemyFixture f;
    f.health->maxHealth = 0.0f;
    Slider* bar = f.slider();
    // A value that neither an empty nor a full bar would show, so that a write to the slider is
    // noticed.
    bar->value = 0.5f;
    f.health->healthSlider = Ref<Slider>(bar);
    // Five seconds leave room for many repeated refreshes, which must not log the error again.
    f.runUntil(5.0);
    EXPECT_EQ(f.logged(LogLevel::Error, "EnemyHealth on 'Arena/Boss': field 'maxHealth' is 0.0"), 1);
    EXPECT_EQ(f.problems(), 1);
    EXPECT_FLOAT_EQ(bar->value, 0.5f);
}

} // namespace
} // namespace lantern
