/*
 * Checks a countdown in game time that raises an event when it runs out, then stays at zero until
 * it is given more time. Each test builds a fixture whose listener counts the endings, advances
 * the engine in fixed frames, and compares that count with the remaining time. The countdown is
 * started by the component's duration field, by direct calls, or by operations looked up by name.
 * Where the total number of problems is checked as well as the message text, an unexpected extra
 * report also fails the test.
 */
#include "game/events/DemoTimerManager.h"

#include "tests/game/events/EventsFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace lantern {
namespace {

// A play-time limit whose end is counted. Frames of 0.25 s keep game time exact.
struct LimitFixture : test::EventsFixture {
    static constexpr double frameTime = 0.25;

    DemoTimerManager* limit = nullptr;
    int ended = 0;

    // The duration is written before any frame runs, so the countdown begins with it. The listener
    // captures this, so a copied fixture would still count into the original.
    explicit LimitFixture(float duration = 480.0f) {
        limit = object("DemoLimit")->addComponent<DemoTimerManager>();
        limit->demoDuration = duration;
        limit->onDemoTimeEnded.addListener([this] { ++ended; });
    }
    void frames(int n) { run(n, frameTime); }
    // Adding 0.5 before the cast rounds to the nearest whole frame: 479.75 s gives 1919.5, cut to
    // 1919 frames, one short of the 1920 in 480 s.
    void seconds(double s) { frames(static_cast<int>(s / frameTime + 0.5)); }
};

TEST(DemoTimerManager, TheDefaultLimitEndsOnceAfterEightMinutesOfGameTime) {
    LimitFixture f;
    EXPECT_FLOAT_EQ(f.limit->demoDuration, 480.0f);
    f.seconds(479.75);
    EXPECT_EQ(f.ended, 0);
    EXPECT_FLOAT_EQ(f.limit->GetRemainingTime(), 0.25f);
    f.frames(1);
    EXPECT_EQ(f.ended, 1);
    EXPECT_DOUBLE_EQ(f.now(), 480.0);
    EXPECT_EQ(f.limit->GetRemainingTime(), 0.0f);
    // A further minute at zero would expose an event raised again on later frames.
    f.seconds(60.0);
    EXPECT_EQ(f.ended, 1) << "once per run";
    EXPECT_EQ(f.limit->GetRemainingTime(), 0.0f);
    EXPECT_EQ(f.problems(), 0);
}

// One frame overshoots the limit by 0.15 s; without a floor at zero the remaining time would read
// about -0.15.
TEST(DemoTimerManager, AFrameThatCrossesZeroEndsAtExactlyZero) {
    LimitFixture f(0.1f);
    f.frames(1); // 0.1 - 0.25
    EXPECT_EQ(f.ended, 1);
    EXPECT_EQ(f.limit->GetRemainingTime(), 0.0f);
}

TEST(DemoTimerManager, AddTimeExtendsOrRestartsAndIgnoresNothingOrLess) {
    LimitFixture f(10.0f);
    f.seconds(4.0);
    f.limit->AddTime(5.0f);
    EXPECT_FLOAT_EQ(f.limit->GetRemainingTime(), 11.0f);
    // While the countdown runs, a negative amount must not shorten it: -5 taken at face value
    // would leave 6 instead of 11.
    for (float ignored : {0.0f, -5.0f}) {
        f.limit->AddTime(ignored);
        EXPECT_FLOAT_EQ(f.limit->GetRemainingTime(), 11.0f) << ignored;
    }
    f.seconds(11.0);
    EXPECT_EQ(f.ended, 1);

    for (float ignored : {0.0f, -5.0f}) {
        f.limit->AddTime(ignored);
        // A restart by zero or less would end again within these frames and raise the count
        // checked after the loop.
        f.seconds(1.0);
        EXPECT_EQ(f.limit->GetRemainingTime(), 0.0f) << ignored << " does not restart it";
    }
    EXPECT_EQ(f.ended, 1);

    f.limit->AddTime(30.0f); // after the end: from 0
    EXPECT_FLOAT_EQ(f.limit->GetRemainingTime(), 30.0f);
    f.seconds(29.75);
    EXPECT_EQ(f.ended, 1);
    f.frames(1);
    EXPECT_EQ(f.ended, 2);
    EXPECT_EQ(f.problems(), 0);
}

TEST(DemoTimerManager, StartTimerRestartsAndZeroOrLessEndsOnTheNextFrame) {
    LimitFixture f(10.0f);
    f.seconds(8.0);
    // Two seconds are left here, so if the old countdown survived the restart it would end during
    // the 4.75 s that follow.
    f.limit->StartTimer(5.0f);
    EXPECT_FLOAT_EQ(f.limit->GetRemainingTime(), 5.0f);
    f.seconds(4.75);
    EXPECT_EQ(f.ended, 0) << "the old limit no longer counts";
    f.frames(1);
    EXPECT_EQ(f.ended, 1);

    for (float value : {0.0f, -3.0f}) {
        const int before = f.ended;
        f.limit->StartTimer(value);
        // The ending is raised by the next frame, not from inside StartTimer, so a caller never
        // sees the event during its own call.
        EXPECT_EQ(f.ended, before) << value << ": not at once";
        f.frames(1);
        EXPECT_EQ(f.ended, before + 1) << value;
        EXPECT_EQ(f.limit->GetRemainingTime(), 0.0f) << value;
    }
}

TEST(DemoTimerManager, APausedGameDoesNotCount) {
    LimitFixture f(10.0f);
    f.seconds(2.0);
    f.engine.time().setTimeScale(0.0f);
    // These frames add up to 50 s, far more than the 8 s left, so any counting at time scale 0
    // would show.
    f.frames(200);
    EXPECT_FLOAT_EQ(f.limit->GetRemainingTime(), 8.0f);
    f.engine.time().setTimeScale(1.0f);
    f.seconds(8.0);
    EXPECT_EQ(f.ended, 1);
}

TEST(DemoTimerManager, NonFiniteTimesAreRefusedWithAWarningAndTheCountdownGoesOn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf}) {
        SCOPED_TRACE(bad);
        // A new fixture for each value starts the log counts and the countdown afresh.
        LimitFixture f(10.0f);
        f.seconds(2.0);
        f.limit->StartTimer(bad);
        f.limit->AddTime(bad);
        EXPECT_FLOAT_EQ(f.limit->GetRemainingTime(), 8.0f);
        EXPECT_EQ(f.logged(LogLevel::Warning, "DemoTimerManager on 'DemoLimit': StartTimer("), 1);
        EXPECT_EQ(f.logged(LogLevel::Warning, "DemoTimerManager on 'DemoLimit': AddTime("), 1);
        EXPECT_EQ(f.problems(), 2);
        f.seconds(8.0);
        EXPECT_EQ(f.ended, 1);
    }
    // The scene's own duration: named, and no countdown runs (nor ends) at all.
    for (float bad : {nan, inf}) {
        SCOPED_TRACE(bad);
        LimitFixture f(bad);
        f.seconds(600.0);
        EXPECT_EQ(f.ended, 0);
        EXPECT_EQ(f.limit->GetRemainingTime(), 0.0f);
        EXPECT_EQ(f.logged(LogLevel::Error, "DemoTimerManager on 'DemoLimit': field 'demoDuration'"), 1);
        f.limit->StartTimer(1.0f); // a hook can still start it
        f.seconds(1.0);
        EXPECT_EQ(f.ended, 1);
    }
}

TEST(DemoTimerManager, HooksReachStartTimerAndAddTimeWithTheirSeconds) {
    LimitFixture f(10.0f);
    f.frames(1);
    const TypeInfo& type = f.limit->type();
    for (const char* name : {"StartTimer", "AddTime"})
        ASSERT_EQ(type.operation(name)->arg, ArgKind::Float) << name;
    // The restart replaces the 9.75 s left with 3, and AddTime then brings it to 4.5; the argument
    // must be a float to match the kind asserted above.
    type.operation("StartTimer")->call(*f.limit, OpArg{3.0f});
    type.operation("AddTime")->call(*f.limit, OpArg{1.5f});
    EXPECT_FLOAT_EQ(f.limit->GetRemainingTime(), 4.5f);
}

} // namespace
} // namespace lantern
