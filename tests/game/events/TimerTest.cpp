/*
 * Runs a countdown in exact quarter-second frames and reads it back through its text, its gauge
 * and its remaining duration. SetDuration only stores the seconds, Begin shows them at once and
 * starts a routine that takes one off per second of game time, and End or reaching zero resets the
 * display. Several tests write "idle" into the text after the end, since a routine that was still
 * alive would overwrite it. The last test covers a behaviour that starts such a timer by itself.
 */
#include "game/events/Timer.h"
#include "game/events/Demo.h"

#include "engine/core/Scheduler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/events/EventsFixture.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

// A timer wired to its text and gauge as a scene does it (the references are private fields, set
// through the type's field readers before the timer is created). The display starts dirty, so
// the reset at creation shows. Frames of 0.25 s keep game time exact.
struct TimerFixture : test::EventsFixture {
    static constexpr double frameTime = 0.25;

    Text* text = nullptr;
    Image* gauge = nullptr;
    Timer* timer = nullptr;

    TimerFixture() {
        text = named(object("TimeText"))->addComponent<Text>();
        text->text = "99:99";
        gauge = named(object("Gauge"))->addComponent<Image>();
        GameObject* o = named(object("Clock"));
        // The object stays inactive until both references are set, so the timer's first reset
        // already finds the text and the gauge it has to clear.
        o->setActive(false);
        timer = o->addComponent<Timer>();
        setField(*timer, "uiText", Value("TimeText"));
        setField(*timer, "uiFillImage", Value("Gauge"));
        o->setActive(true);
        frames(1);
    }
    void frames(int n) { run(n, frameTime); }
    // Adding 0.5 before the cast rounds to the nearest whole frame: 2.5 s / 0.25 = 10, plus 0.5,
    // is cut to 10 frames.
    void seconds(double s) { frames(static_cast<int>(s / frameTime + 0.5)); }
};

TEST(Timer, StartsIdleAndCountsSixtyFiveSecondsDownOnePerSecond) {
    TimerFixture f;
    EXPECT_EQ(f.text->text, "00:00") << "reset at creation";
    EXPECT_FLOAT_EQ(f.gauge->fillAmount, 0.0f);
    EXPECT_EQ(f.timer->Duration(), 0);

    f.timer->SetDuration(65);
    EXPECT_EQ(f.text->text, "00:00") << "setting the duration starts nothing";
    f.timer->Begin();
    EXPECT_EQ(f.text->text, "01:05");
    EXPECT_FLOAT_EQ(f.gauge->fillAmount, 1.0f);
    EXPECT_EQ(f.timer->Duration(), 65);

    struct Sample {
        double at; // seconds after Begin
        const char* text;
        float fill;
    };
    // Samples sit just before and on a tick: 0.75 s still shows 65 left, 1.0 s shows 64, and the
    // text crosses from 01:00 to 00:59 between 5 and 6 s. The gauge is the seconds left over 65.
    const Sample samples[] = {{0.75, "01:05", 1.0f},         {1.0, "01:04", 64.0f / 65.0f},
                              {5.0, "01:00", 60.0f / 65.0f}, {6.0, "00:59", 59.0f / 65.0f},
                              {64.0, "00:01", 1.0f / 65.0f}, {64.75, "00:01", 1.0f / 65.0f},
                              {65.0, "00:00", 0.0f}};
    double elapsed = 0.0;
    for (const Sample& s : samples) {
        // Sample times count from Begin, so only the difference is run: from 1.0 to 5.0 that is 4
        // s, or 16 frames. The samples must therefore stay in rising order.
        f.seconds(s.at - elapsed);
        elapsed = s.at;
        EXPECT_EQ(f.text->text, s.text) << s.at;
        EXPECT_FLOAT_EQ(f.gauge->fillAmount, s.fill) << s.at;
    }
    EXPECT_EQ(f.timer->Duration(), 0) << "idle again";
    f.text->text = "idle";
    f.seconds(3.0);
    EXPECT_EQ(f.text->text, "idle") << "the routine has ended";
    EXPECT_EQ(f.problems(), 0);
}

TEST(Timer, BeginShowsTheWholeDurationAtOnceAsMinutesAndSeconds) {
    struct Case {
        int seconds;
        const char* text;
        float fill;
    };
    // 5999 is 99 * 60 + 59, the last value with two-digit minutes; 6000 needs three digits and
    // must not wrap or be cut. Zero and negative durations end in the reset state instead of
    // counting.
    const Case cases[] = {{5, "00:05", 1.0f},   {59, "00:59", 1.0f},   {60, "01:00", 1.0f},
                          {900, "15:00", 1.0f}, {5999, "99:59", 1.0f}, {6000, "100:00", 1.0f},
                          {0, "00:00", 0.0f},   {-5, "00:00", 0.0f}};
    for (const Case& c : cases) {
        TimerFixture f;
        // Half full matches neither expected value, so Begin itself has to write the gauge in
        // every case.
        f.gauge->fillAmount = 0.5f;
        f.timer->SetDuration(c.seconds).Begin();
        EXPECT_EQ(f.text->text, c.text) << c.seconds;
        EXPECT_FLOAT_EQ(f.gauge->fillAmount, c.fill) << c.seconds;
        EXPECT_EQ(f.timer->Duration(), c.seconds > 0 ? c.seconds : 0) << "nothing to count resets";
    }
}

TEST(Timer, EndResetsAtOnceAndTheRoutineStopsAtItsNextTick) {
    TimerFixture f;
    f.timer->SetDuration(30).Begin();
    // Ticks at 1 s and 2 s leave 28 of 30. The routine is now halfway to its third tick, which is
    // why End leaves it waiting for another half second.
    f.seconds(2.5);
    EXPECT_EQ(f.text->text, "00:28");
    f.timer->End();
    EXPECT_EQ(f.text->text, "00:00");
    EXPECT_FLOAT_EQ(f.gauge->fillAmount, 0.0f);
    EXPECT_EQ(f.timer->Duration(), 0);
    f.seconds(0.5); // the next tick resets once more
    EXPECT_EQ(f.text->text, "00:00");
    f.text->text = "idle";
    f.seconds(5.0);
    EXPECT_EQ(f.text->text, "idle") << "no routine left";
    EXPECT_EQ(f.engine.scheduler().pendingCount(), 0u);
}

TEST(Timer, BeginTwiceInOneFrameLeavesOneRoutineAndNeverJumpsBack) {
    TimerFixture f;
    f.timer->SetDuration(10);
    f.timer->Begin();
    // The first Begin shows 10 and the second takes the next step at once, giving 9 of 10 and a
    // gauge of 0.9. It doesn't start again from 10.
    f.timer->Begin();
    EXPECT_EQ(f.text->text, "00:09");
    EXPECT_FLOAT_EQ(f.gauge->fillAmount, 0.9f);
    f.seconds(1.0);
    EXPECT_EQ(f.text->text, "00:08") << "one step per second, not two";
    f.seconds(3.0);
    EXPECT_EQ(f.text->text, "00:05");
    f.timer->Begin(); // while counting: counts one at once, from where it was
    EXPECT_EQ(f.text->text, "00:04");
    f.seconds(0.75);
    EXPECT_EQ(f.text->text, "00:04");
    f.seconds(0.25);
    EXPECT_EQ(f.text->text, "00:03");
}

TEST(Timer, APausedGameHoldsTheCountdown) {
    TimerFixture f;
    f.timer->SetDuration(20).Begin();
    f.seconds(2.0);
    EXPECT_EQ(f.text->text, "00:18");
    f.engine.time().setTimeScale(0.0f);
    // 100 frames of 0.25 s are 25 s of real time, more than the 18 s left, so a countdown on
    // unscaled time would have run out here.
    f.frames(100);
    EXPECT_EQ(f.text->text, "00:18");
    f.engine.time().setTimeScale(1.0f);
    f.seconds(1.0);
    EXPECT_EQ(f.text->text, "00:17");
}

TEST(Timer, HooksSetTheDurationAndBegin) {
    TimerFixture f;
    const TypeInfo& type = f.timer->type();
    const OperationInfo* setDuration = type.operation("SetDuration");
    ASSERT_NE(setDuration, nullptr);
    EXPECT_EQ(setDuration->arg, ArgKind::Int);
    // 125 s is 2 * 60 + 5, hence 02:05 after Begin is called through its operation.
    setDuration->call(*f.timer, OpArg{125});
    type.operation("Begin")->call(*f.timer, OpArg{});
    EXPECT_EQ(f.text->text, "02:05");
    type.operation("End")->call(*f.timer, OpArg{});
    EXPECT_EQ(f.text->text, "00:00");
}

TEST(Timer, UnsetDisplayReferencesAreNamedOnceAndTheCountRunsOn) {
    test::EventsFixture f;
    auto* timer = f.object("Clock")->addComponent<Timer>();
    timer->SetDuration(3).Begin();
    // 16 frames make 4 s, one more than the 3 s count needs, so the timer must reach zero without
    // a display.
    f.run(16, 0.25);
    EXPECT_EQ(timer->Duration(), 0);
    EXPECT_EQ(f.logged(LogLevel::Error, "Timer on 'Clock': field 'uiText' is not set"), 1);
    EXPECT_EQ(f.logged(LogLevel::Error, "Timer on 'Clock': field 'uiFillImage' is not set"), 1);
    EXPECT_EQ(f.problems(), 2);
}

TEST(Demo, StartsItsTimerOnFifteenMinutesOnItsFirstFrame) {
    TimerFixture f;
    GameObject* o = f.object("Demo");
    // Held inactive until timer1 is set, as the field has to be in place when the first frame
    // reads it.
    o->setActive(false);
    auto* demo = o->addComponent<Demo>();
    f.setField(*demo, "timer1", Value("Clock"));
    o->setActive(true);
    EXPECT_EQ(f.text->text, "00:00") << "waits for its first frame";
    f.frames(1);
    EXPECT_EQ(f.text->text, "15:00");
    EXPECT_FLOAT_EQ(f.gauge->fillAmount, 1.0f);
    EXPECT_EQ(f.timer->Duration(), 900);
    f.seconds(1.0);
    EXPECT_EQ(f.text->text, "14:59");

    // Without a timer it names the field and does nothing else.
    f.object("Lonely Demo")->addComponent<Demo>();
    // The wired demo keeps running in this frame too, so the single problem counted below belongs
    // to the lonely one.
    f.frames(1);
    EXPECT_EQ(f.logged(LogLevel::Error, "Demo on 'Lonely Demo': field 'timer1' is not set"), 1);
    EXPECT_EQ(f.problems(), 1);
}

} // namespace
} // namespace lantern
