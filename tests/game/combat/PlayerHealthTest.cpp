/*
 * Follows a player's health along a game-time line: hits, the quiet period, regeneration steps,
 * the slider's hide delay and death. Steps come once per second from the first frame, and a step
 * heals only if the last accepted hit is more than the quiet period ago, so the moment of a hit
 * within that rhythm decides when healing begins. Tests set fields and record lists first, run one
 * frame to start the rhythm, then alternate TakeDamage with runUntil. Hooks report through the
 * fixture's trace, which take() empties, so each check sees just what happened since the previous
 * one.
 */
#include "game/combat/PlayerHealth.h"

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

// A player with the default settings and a health slider. Its first frame is at 0.25 s, so the
// regeneration steps fall on 0.25 + n seconds.
struct PlayerFixture : test::HealthFixture {
    GameObject* player = nullptr;
    PlayerHealth* health = nullptr;
    Slider* bar = nullptr;

    PlayerFixture() {
        player = object("Player");
        health = player->addComponent<PlayerHealth>();
        bar = slider();
        health->healthSlider = Ref<Slider>(bar);
    }
    // Reads the slider object's own active flag, the one that showing and hiding switch.
    bool barShown() const { return bar->gameObject().activeSelf(); }
};

TEST(PlayerHealth, RegeneratesAfterStrictlyMoreThanTheQuietPeriodAndHidesTheSliderWhenFull) {
    PlayerFixture f;
    f.run(1, f.frameTime);
    EXPECT_FLOAT_EQ(f.health->currentHealth, 100.0f);
    EXPECT_FLOAT_EQ(f.bar->value, 1.0f);
    f.runUntil(2.0);
    EXPECT_TRUE(f.barShown()) << "full from the start: hidden 2 s after the first frame";
    f.runUntil(2.25);
    EXPECT_FALSE(f.barShown());

    f.runUntil(3.25);
    // The hit comes at 3.25 s, on the step rhythm, so the step at 8.25 s is exactly 5 s later and
    // does not heal yet; 9.25 s is the first that does.
    f.health->TakeDamage(30.0f);
    EXPECT_FLOAT_EQ(f.health->currentHealth, 70.0f);
    EXPECT_FLOAT_EQ(f.bar->value, 0.7f);
    EXPECT_TRUE(f.barShown()) << "a hit shows the slider at once";

    f.runUntil(8.25);
    EXPECT_FLOAT_EQ(f.health->currentHealth, 70.0f) << "the step exactly 5 s after the hit waits";
    const std::vector<std::pair<double, float>> regeneration{{9.25, 80.0f}, {10.25, 90.0f}, {11.25, 100.0f}};
    for (const auto& [time, expected] : regeneration) {
        // Stops one frame short of the step, which shows that health rises in jumps of 10 and not
        // gradually.
        f.runUntil(time - f.frameTime);
        EXPECT_FLOAT_EQ(f.health->currentHealth, expected - 10.0f) << "before the step at " << time;
        f.runUntil(time);
        EXPECT_FLOAT_EQ(f.health->currentHealth, expected) << "at " << time;
    }
    // Health became full at 11.25 s, so hiding is due at 13.25 s, and 13.0 s is the last frame
    // before it.
    f.runUntil(13.0);
    EXPECT_TRUE(f.barShown());
    f.runUntil(13.25);
    EXPECT_FALSE(f.barShown()) << "hidden 2 s after health became full again";

    // A hit during the hide delay cancels it.
    f.health->TakeDamage(5.0f);
    // The hit at 13.25 s leaves 95. The step at 18.25 s is exactly 5 s later and waits; the one at
    // 19.25 s adds 10 and is capped at 100. Hiding is then due at 21.25 s.
    f.runUntil(19.25);
    EXPECT_FLOAT_EQ(f.health->currentHealth, 100.0f);
    f.runUntil(20.25);
    f.health->TakeDamage(5.0f);
    // Just past 21.25 s, when the slider would have gone had the hit at 20.25 s not intervened.
    // The step at that time is only 1 s after the hit, so health stays at 95.
    f.runUntil(21.5);
    EXPECT_TRUE(f.barShown());
    EXPECT_FLOAT_EQ(f.health->currentHealth, 95.0f);
    EXPECT_EQ(f.problems(), 0);
}

// A hit that is not accepted changes nothing, fires nothing and leaves the quiet period running
// from the last accepted hit: the step at 7.25 s (6 s after it) still regenerates.
TEST(PlayerHealth, IgnoredHitsChangeNothingAndDoNotDelayRegeneration) {
    const struct {
        const char* name;
        float damage;
        bool inactive;
    } cases[] = {
        {"zero", 0.0f, false},
        {"negative", -5.0f, false},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), false},
        {"player inactive", 10.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerFixture f;
        PlayerHealth::HealthThresholdEvent always;
        always.threshold = 100.0f; // any accepted hit reaches it
        f.health->healthThresholdEvents = {always};
        ParticleSystem* blood = f.effect("Blood");
        f.health->damageParticleSystems = {Ref<ParticleSystem>(blood)};
        f.record(f.health->onDamageEvents, "damage");
        f.record(f.health->healthThresholdEvents[0].onThresholdReached, "threshold");
        f.run(1, f.frameTime);
        f.runUntil(1.25);
        f.health->TakeDamage(30.0f);
        EXPECT_THAT(f.take(), ElementsAre("damage", "threshold"));

        // If the ignored hit at 6.0 s restarted the quiet period, the step at 7.25 s would come
        // too early to heal and health would stay at 70.
        f.runUntil(6.0);
        if (c.inactive)
            f.player->setActive(false);
        f.health->TakeDamage(c.damage);
        // Switched back on before another frame runs, so the inactive spell covers the hit alone
        // and the regeneration rhythm is not disturbed. In the other cases the player is already
        // active.
        f.player->setActive(true);
        EXPECT_FLOAT_EQ(f.health->currentHealth, 70.0f);
        EXPECT_THAT(f.take(), IsEmpty());
        // The one play belongs to the accepted hit at 1.25 s.
        EXPECT_EQ(blood->playCount(), 1);
        f.runUntil(7.25);
        EXPECT_FLOAT_EQ(f.health->currentHealth, 80.0f);
    }
}

TEST(PlayerHealth, ALethalHitRunsEveryStepInOrderThenDeactivatesThePlayerForGood) {
    PlayerFixture f;
    // The hit of 150 ends at 100 - 150 = -50. That reaches 50, 20 and, exactly, -50, while -60
    // stays out of reach.
    const std::vector<std::pair<float, std::string>> thresholds{
        {50.0f, "50"}, {-60.0f, "-60"}, {-50.0f, "-50"}, {20.0f, "20"}};
    for (const auto& [value, label] : thresholds) {
        PlayerHealth::HealthThresholdEvent entry;
        entry.threshold = value;
        f.health->healthThresholdEvents.push_back(entry);
    }
    // Listeners are attached in a second loop, when the list has stopped growing.
    for (std::size_t i = 0; i < thresholds.size(); ++i)
        f.record(f.health->healthThresholdEvents[i].onThresholdReached, thresholds[i].second);
    f.record(f.health->onDamageEvents, "damage");
    f.record(f.health->onDeathEvents, "death");
    ParticleSystem* first = f.effect("Blood");
    ParticleSystem* gone = f.effect("Gone");
    ParticleSystem* last = f.effect("Sparks");
    // Two unusable entries sit between two working ones: an empty reference and one whose object
    // is destroyed below. The last effect plays only if both are skipped.
    f.health->damageParticleSystems = {Ref<ParticleSystem>(first), Ref<ParticleSystem>(),
                                       Ref<ParticleSystem>(gone), Ref<ParticleSystem>(last)};
    f.world().destroyNow(gone->gameObject());

    // By 3.25 s the full-health slider has been hidden, so finding it shown later proves that the
    // lethal hit itself brought it back.
    f.runUntil(3.25);
    ASSERT_FALSE(f.barShown());
    f.health->TakeDamage(150.0f);
    EXPECT_FLOAT_EQ(f.health->currentHealth, -50.0f) << "no lower clamp";
    EXPECT_THAT(f.take(), ElementsAre("damage", "50", "-50", "20", "death")) << "list order, not value order";
    EXPECT_EQ(first->playCount(), 1);
    EXPECT_EQ(last->playCount(), 1);
    EXPECT_FALSE(f.player->activeSelf());
    // The repeating regeneration call is cancelled by the deactivation, which is why reactivating
    // the player later doesn't resume healing.
    EXPECT_FALSE(f.health->isInvoking("UpdateHealth"));
    EXPECT_FLOAT_EQ(f.bar->value, -0.5f);
    EXPECT_TRUE(f.barShown()) << "the slider is refreshed after death too";

    f.health->TakeDamage(10.0f);
    EXPECT_THAT(f.take(), IsEmpty()) << "an inactive player ignores hits";

    // Activated again: no first frame, no regeneration, health stays where it was.
    f.player->setActive(true);
    // More than 16 s of frames, far beyond the quiet period of 5 s, so a surviving rhythm would
    // have raised health by then.
    f.runUntil(20.0);
    EXPECT_FLOAT_EQ(f.health->currentHealth, -50.0f);
    EXPECT_THAT(f.take(), IsEmpty());
    EXPECT_EQ(f.problems(), 0);
}

// Thresholds are values: equal entries fire once for both, and a regeneration step re-arms a value
// it climbs to (from strictly below to at or above), never one it starts on.
TEST(PlayerHealth, ThresholdsFireAtOrBelowOncePerValueUntilRegenerationClimbsBackToThem) {
    PlayerFixture f;
    f.health->healthRegenAmount = 5.0f;
    f.health->healthRegenWaitTime = 0.5f; // each step, 1 s after a hit, regenerates
    for (float value : {50.0f, 50.0f, 80.0f}) {
        PlayerHealth::HealthThresholdEvent entry;
        entry.threshold = value;
        f.health->healthThresholdEvents.push_back(entry);
    }
    f.record(f.health->healthThresholdEvents[0].onThresholdReached, "first 50");
    f.record(f.health->healthThresholdEvents[1].onThresholdReached, "second 50");
    f.record(f.health->healthThresholdEvents[2].onThresholdReached, "80");
    f.run(1, f.frameTime);

    // 100 - 50 = 50 reaches both values. The second entry for 50 stays silent because the first
    // has already used up that value.
    f.health->TakeDamage(50.0f);
    EXPECT_THAT(f.take(), ElementsAre("first 50", "80")) << "exactly on a threshold counts";
    // The step goes from 50 to 55. It starts on the threshold instead of below it, so 50 remains
    // spent, and the two hits down to 45 fire nothing.
    f.runUntil(1.25);
    ASSERT_FLOAT_EQ(f.health->currentHealth, 55.0f);
    f.health->TakeDamage(5.0f);
    f.health->TakeDamage(5.0f);
    EXPECT_THAT(f.take(), IsEmpty()) << "a step starting on 50 does not re-arm it";
    // Now the step climbs from 45 to 50, from below to exactly the value, which arms 50 again. The
    // value 80 was not climbed to and stays silent.
    f.runUntil(2.25);
    ASSERT_FLOAT_EQ(f.health->currentHealth, 50.0f);
    f.health->TakeDamage(1.0f);
    EXPECT_THAT(f.take(), ElementsAre("first 50")) << "re-armed by the step from 45 to exactly 50";
}

TEST(PlayerHealth, WithoutHidingTheSliderIsShownOnEveryRefresh) {
    PlayerFixture f;
    f.health->hideSliderWhenFull = false;
    // Starts hidden so that the first refresh has something to change.
    f.bar->gameObject().setActive(false);
    f.run(1, f.frameTime);
    EXPECT_TRUE(f.barShown()) << "the first refresh, at full health, shows it";
    // Well past 2.25 s, when a full-health slider would be hidden if hiding were enabled.
    f.runUntil(5.0);
    EXPECT_TRUE(f.barShown());
    f.health->TakeDamage(10.0f);
    // Hidden by hand, because the hit has just refreshed the slider; only a later refresh can show
    // it again.
    f.bar->gameObject().setActive(false);
    // The hit at 5.0 s falls between steps. The one at 9.25 s is 4.25 s later and too early, so
    // 10.25 s is the first to heal, from 90 to 100.
    f.runUntil(10.25);
    EXPECT_FLOAT_EQ(f.health->currentHealth, 100.0f);
    EXPECT_TRUE(f.barShown()) << "the step back to full shows it again";
    f.runUntil(15.0);
    EXPECT_TRUE(f.barShown());
}

TEST(PlayerHealth, WorksUnchangedWithoutASlider) {
    test::HealthFixture f;
    auto* health = f.object("Player")->addComponent<PlayerHealth>();
    PlayerHealth::HealthThresholdEvent half;
    half.threshold = 50.0f;
    health->healthThresholdEvents = {half};
    f.record(health->healthThresholdEvents[0].onThresholdReached, "half");
    f.run(1, f.frameTime);
    health->TakeDamage(60.0f);
    EXPECT_THAT(f.take(), ElementsAre("half"));
    // From 40, the step at 5.25 s is exactly 5 s after the hit and waits; the one at 6.25 s brings
    // 50.
    f.runUntil(6.25);
    EXPECT_FLOAT_EQ(health->currentHealth, 50.0f);
    EXPECT_EQ(f.problems(), 0);
}

} // namespace
} // namespace lantern
