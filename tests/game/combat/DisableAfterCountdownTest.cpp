/*
 * Checks that the behaviour deactivates its object once its countdown has run out in game time,
 * and that switching the object on again starts no second countdown.
 */
#include "game/combat/DisableAfterCountdown.h"

#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

constexpr double frameTime = 0.25;

TEST(DisableAfterCountdown, DeactivatesItsObjectAfterTheCountdownOncePerLifetime) {
    struct Case {
        float countdownTime;
        int lastActiveFrame; // frame 1 is the behaviour's first frame
    };
    // The first frame starts the countdown without using any of it up. With 1.0 s, four more
    // frames of 0.25 s must pass, so the object goes off in frame 5; 0.3 s is not reached in frame
    // 2 (0.25) but is in frame 3 (0.5).
    const Case cases[] = {{0.0f, 0}, {1.0f, 4}, {0.3f, 2}};
    for (const Case& c : cases) {
        test::TestEngine t;
        registerGameTypes(t.engine.types());
        GameObject* effect = t.world().createObject("HitBox");
        effect->addComponent<DisableAfterCountdown>()->countdownTime = c.countdownTime;
        for (int frame = 1; frame <= 6; ++frame) {
            t.run(1, frameTime);
            EXPECT_EQ(effect->activeSelf(), frame <= c.lastActiveFrame)
                << c.countdownTime << " frame " << frame;
        }
        effect->setActive(true);
        // Five seconds, longer than the longest countdown in the table.
        t.run(20, frameTime);
        EXPECT_TRUE(effect->activeSelf()) << c.countdownTime << ": no second countdown";
    }
}

TEST(DisableAfterCountdown, TheCountdownWaitsWhilePaused) {
    test::TestEngine t;
    registerGameTypes(t.engine.types());
    GameObject* effect = t.world().createObject("Flash");
    effect->addComponent<DisableAfterCountdown>()->countdownTime = 0.5f;
    // Starts the countdown before the pause, leaving the full 0.5 s, which is two unpaused frames.
    t.run(1, frameTime);
    t.engine.time().setTimeScale(0.0f);
    t.run(20, frameTime);
    EXPECT_TRUE(effect->activeSelf());
    t.engine.time().setTimeScale(1.0f);
    t.run(1, frameTime);
    EXPECT_TRUE(effect->activeSelf());
    t.run(1, frameTime);
    EXPECT_FALSE(effect->activeSelf());
}

} // namespace
} // namespace lantern
