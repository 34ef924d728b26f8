/*
 * Checks a trigger that shows a hint to the player and, five seconds of game time later, removes
 * both the hint and itself. HintFixture runs one step so that the hint is hidden, and
 * playerEnters() returns the entry time from which the tests measure. They look shortly before and
 * shortly after the deadline.
 */
#include "game/events/ShowUI.h"
#include "engine/core/Scheduler.h"

#include "tests/game/events/EventsFixture.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

// A hint trigger and its hint, visible until the trigger's first frame.
struct HintFixture : test::EventsFixture {
    // Refs, because the hint and the trigger are both destroyed during a test and must then read
    // as false.
    Ref<GameObject> hint;
    Ref<GameObject> trigger;
    GameObject* player = nullptr;

    HintFixture() {
        hint = Ref<GameObject>(object("Hint"));
        ShowUI* show = volume<ShowUI>(false, "HintArea");
        show->uiObject = hint;
        trigger = Ref<GameObject>(&show->gameObject());
        player = body("Player", "Player");
        steps(1);
    }
    // Enters (in the first of two steps) and returns the game time of the entry.
    double playerEnters() {
        enter(*player);
        // enter() runs two steps and the entry falls in the first, so one step is taken off the
        // current time.
        return now() - stepTime;
    }
};

TEST(ShowUI, ThePlayerShowsTheHintForFiveSecondsThenHintAndTriggerAreGone) {
    HintFixture f;
    EXPECT_FALSE(f.hint->activeSelf());
    const double entry = f.playerEnters();
    EXPECT_TRUE(f.hint->activeSelf());
    f.leave(*f.player);
    // The checks at 4.96 and 5.02 enclose the five-second deadline closely, by two steps before
    // and one after.
    f.waitUntil(entry + 4.96);
    ASSERT_TRUE(f.hint);
    EXPECT_TRUE(f.hint->activeSelf()) << "leaving does not hide it";
    ASSERT_TRUE(f.trigger);
    f.waitUntil(entry + 5.02);
    EXPECT_FALSE(f.hint);
    EXPECT_FALSE(f.trigger);
    f.steps(10);
    EXPECT_EQ(f.problems(), 0);
}

TEST(ShowUI, OnlyTheExactPlayerTagCounts) {
    for (const char* tag : {"player", "Enemy", "Untagged"}) {
        HintFixture f;
        GameObject* other = f.body("Other", tag);
        f.enter(*other);
        EXPECT_FALSE(f.hint->activeSelf()) << tag;
        // Longer than the five seconds, so a countdown started by mistake would have ended.
        f.wait(6.0);
        EXPECT_TRUE(f.hint) << tag;
        EXPECT_TRUE(f.trigger) << tag;
    }
}

TEST(ShowUI, ASecondEntryWithinTheFiveSecondsEndsWithTheTrigger) {
    HintFixture f;
    const double first = f.playerEnters();
    f.leave(*f.player);
    f.waitUntil(first + 1.0);
    f.playerEnters(); // a second routine, due about a second after the first
    f.waitUntil(first + 4.96);
    ASSERT_TRUE(f.hint);
    f.waitUntil(first + 5.02);
    EXPECT_FALSE(f.hint) << "the first routine removes the hint";
    EXPECT_FALSE(f.trigger);
    EXPECT_EQ(f.engine.scheduler().pendingCount(), 0u) << "the second routine ended with the trigger";
    f.wait(2.0);
    EXPECT_EQ(f.problems(), 0);
}

TEST(ShowUI, TheHintStaysUpWhileTheGameIsPaused) {
    HintFixture f;
    const double entry = f.playerEnters();
    f.waitUntil(entry + 2.0);
    f.engine.time().setTimeScale(0.0f);
    // Far more than five seconds, so a countdown in real time would remove the hint here. About
    // three seconds of game time remain after resuming.
    f.run(600, test::EventsFixture::stepTime); // 12 s of real time
    ASSERT_TRUE(f.hint);
    EXPECT_TRUE(f.hint->activeSelf());
    f.engine.time().setTimeScale(1.0f);
    f.waitUntil(entry + 4.96);
    EXPECT_TRUE(f.hint);
    f.waitUntil(entry + 5.02);
    EXPECT_FALSE(f.hint);
    EXPECT_FALSE(f.trigger);
}

} // namespace
} // namespace lantern
