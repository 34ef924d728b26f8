/*
 * Checks when routines resume and when delayed calls by name fire, frame by frame. Routines are
 * coroutines that a Runner starts; they push frame numbers into vectors owned by the test, so the
 * record can be read even after the Runner is destroyed. Delayed calls instead reach Runner's
 * counters through the operation names it registers. The fixture supplies an engine with one
 * Runner on object 'R', and time moves when a test calls run. Table tests build a new engine for
 * each case, which keeps frame numbers counting from zero.
 */
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Owns the routines under test and has operations for delayed calls.
class Runner : public Component {
public:
    int marks = 0;
    int counts = 0;
    int* tally = nullptr; // counts every call too; outlives the component
    void mark() {
        ++marks;
        if (tally)
            ++*tally;
    }
    void count() {
        ++counts;
        if (tally)
            ++*tally;
    }
    void say(const std::string&) {}
    std::int64_t frame() const { return engine().time().frameCount(); }

    // invoke and invokeRepeating find their targets by these names, not by the C++ method names.
    // Say takes an argument on purpose: it is the operation that a delayed call must refuse.
    static void reflect(TypeBuilder<Runner>& t) {
        t.operation("Mark", &Runner::mark).operation("Count", &Runner::count).operation("Say", &Runner::say);
    }
};

// Records the frame number of each of its steps.
Routine everyFrame(Runner* r, std::vector<std::int64_t>* steps) {
    // The loop has no exit, so a recorded list stops growing when the scheduler drops the routine.
    // Pushing before the await makes the starting frame the first entry.
    for (;;) {
        steps->push_back(r->frame());
        co_await nextFrame();
    }
}

// Records once, after the wait. Even a wait of zero suspends, so the entry is then the frame after
// the start.
Routine afterSeconds(Runner* r, float seconds, std::vector<std::int64_t>* steps) {
    co_await waitSeconds(seconds);
    steps->push_back(r->frame());
}

class SchedulerTest : public testing::Test {
protected:
    SchedulerTest() {
        t.engine.types().add<Runner>("Runner");
        object = t.world().createObject("R");
        runner = object->addComponent<Runner>();
    }
    std::size_t warnings() const { return t.log.count(LogLevel::Warning); }

    // Declared before t and therefore destroyed after it: routines still held by the engine keep
    // pointers to steps.
    std::vector<std::int64_t> steps;
    std::vector<std::string> trace;
    test::TestEngine t;
    GameObject* object;
    Runner* runner;
};

TEST_F(SchedulerTest, FirstStepRunsInsideStartAndEachNextFrameInTheFollowingFrame) {
    RoutineHandle h = runner->startRoutine(everyFrame(runner, &steps));
    EXPECT_TRUE(t.engine.scheduler().running(h));
    // No frame has run yet: startRoutine itself executes the body up to its first co_await, hence
    // the entry for frame 0.
    EXPECT_THAT(steps, ElementsAre(0));
    t.run(2);
    EXPECT_THAT(steps, ElementsAre(0, 1, 2));

    // Started during frame 3's ticks: its first step is at once, the next one in frame 4.
    std::vector<std::int64_t> late;
    // Two frames have passed, so the probe first ticks in frame 3. Its condition holds in that
    // frame alone, which starts a single late routine.
    test::addProbe<test::TickProbe>(*object, "P", trace,
                                    {{"frame", [&](test::Probe&) {
                                          if (runner->frame() == 3)
                                              runner->startRoutine(everyFrame(runner, &late));
                                      }}});
    t.run(1);
    // One entry, not two: a nextFrame awaited during the ticks of frame 3 must not resume later in
    // that same frame.
    EXPECT_THAT(late, ElementsAre(3));
    t.run(1);
    EXPECT_THAT(late, ElementsAre(3, 4));
}

TEST_F(SchedulerTest, RoutineThatEndsInItsFirstStepGivesAnInvalidHandle) {
    // The contrast to the routine below: a zero wait still suspends, so the handle is valid at
    // first and goes stale once frame 1 finishes the routine.
    RoutineHandle h = runner->startRoutine(afterSeconds(runner, 0.0f, &steps));
    EXPECT_TRUE(h.valid());
    t.run(1);
    EXPECT_THAT(steps, ElementsAre(1));
    EXPECT_FALSE(t.engine.scheduler().running(h));
    EXPECT_EQ(t.engine.scheduler().pendingCount(), 0u);

    auto immediate = [](std::vector<std::int64_t>* out) -> Routine {
        out->push_back(-1);
        co_return;
    };
    // The body runs to its end inside startRoutine, leaving nothing to resume and so nothing for a
    // handle to name.
    EXPECT_FALSE(runner->startRoutine(immediate(&steps)).valid());
    runner->stopRoutine(h); // stale handles are harmless
}

TEST_F(SchedulerTest, WaitSecondsResumesOnceTheGameTimeHasPassed) {
    struct Case {
        double dt;
        int frames; // the frame in which 0.5 s have passed
    };
    // 30 frames of 1/60 and 25 of 0.02 both make 0.5 s (the latter a hair short in 32-bit sums).
    const Case cases[] = {{1.0 / 60.0, 30}, {0.02, 25}, {0.1, 5}, {0.3, 2}};
    // With a step of 0.3 the total is 0.3 after one frame and 0.6 after two, so the wait of 0.5
    // ends in frame 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt);
        test::TestEngine e;
        e.engine.types().add<Runner>("Runner");
        Runner* r = e.world().createObject("R")->addComponent<Runner>();
        std::vector<std::int64_t> done;
        r->startRoutine(afterSeconds(r, 0.5f, &done));
        // Stops one frame short first, so that resuming too early fails as well as resuming too
        // late.
        e.run(c.frames - 1, c.dt);
        EXPECT_THAT(done, IsEmpty());
        e.run(1, c.dt);
        EXPECT_THAT(done, ElementsAre(c.frames));
    }
}

TEST_F(SchedulerTest, WaitSecondsMakesNoProgressWhileTheTimeScaleIsZero) {
    runner->startRoutine(afterSeconds(runner, 0.5f, &steps));
    t.run(15);
    t.engine.time().setTimeScale(0.0f);
    t.run(100);
    EXPECT_THAT(steps, IsEmpty());
    t.engine.time().setTimeScale(1.0f);
    t.run(14);
    EXPECT_THAT(steps, IsEmpty());
    t.run(1);
    // 15 frames before the pause, 100 during it and 15 after make 130. Frame numbers go on while
    // paused, but the wait still needs its 30 frames of moving game time.
    EXPECT_THAT(steps, ElementsAre(130));
}

TEST_F(SchedulerTest, WaitSecondsOfZeroInALoopRunsOncePerFrame) {
    // Negative and NaN waits must act like zero. If such a wait resumed at once, the loop would
    // never leave startRoutine; if a NaN were compared as a due time, it might never resume.
    for (float wait : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(wait);
        // The lambda takes what it needs as parameters because a coroutine copies its parameters
        // into its own frame, while captures would stay in the lambda object.
        auto spin = [](Runner* r, float seconds) -> Routine {
            for (;;) {
                ++r->counts;
                co_await waitSeconds(seconds);
            }
        };
        runner->counts = 0;
        runner->startRoutine(spin(runner, wait), "spin");
        EXPECT_EQ(runner->counts, 1);
        t.run(3);
        EXPECT_EQ(runner->counts, 4);
        // Without this the routine would go on raising counts during the next pass and spoil its
        // total of 4.
        runner->stopRoutine("spin");
    }
}

TEST_F(SchedulerTest, RoutinesStopByHandleByNameAndAll) {
    std::vector<std::int64_t> a, b, c, other;
    RoutineHandle ha = runner->startRoutine(everyFrame(runner, &a), "a");
    runner->startRoutine(everyFrame(runner, &b), "b");
    runner->startRoutine(everyFrame(runner, &c));
    Runner* second = t.world().createObject("R2")->addComponent<Runner>();
    // Shares the name "b" with a routine on another component, to show that stopping by name is
    // limited to the component asked.
    second->startRoutine(everyFrame(second, &other), "b");

    runner->stopRoutine(ha);
    EXPECT_FALSE(t.engine.scheduler().running(ha));
    t.run(1);
    runner->stopRoutine("b"); // only this component's "b"
    t.run(1);
    runner->stopAllRoutines();
    t.run(1);
    // Each list ends with the last frame before its stop: a was stopped before frame 1, b after
    // frame 1 and c after frame 2, while other ran through frame 3.
    EXPECT_THAT(a, ElementsAre(0));
    EXPECT_THAT(b, ElementsAre(0, 1));
    EXPECT_THAT(c, ElementsAre(0, 1, 2));
    EXPECT_THAT(other, ElementsAre(0, 1, 2, 3));
}

TEST_F(SchedulerTest, RoutinesStopWithTheirObjectsActivityOrTheComponentButNotWhenDisabled) {
    struct Case {
        const char* name;
        std::function<void(test::TestEngine&, GameObject& parent, GameObject& self, Runner&)> act;
        std::vector<std::int64_t> steps; // started before frame 1, acted on after frame 1, run to frame 4
    };
    const std::vector<Case> cases = {
        {"component disabled", [](auto&, auto&, auto&, Runner& r) { r.setEnabled(false); }, {0, 1, 2, 3, 4}},
        {"object deactivated", [](auto&, auto&, GameObject& o, Runner&) { o.setActive(false); }, {0, 1}},
        {"object deactivated and reactivated",
         [](auto&, auto&, GameObject& o, Runner&) {
             o.setActive(false);
             // Reactivating does not bring the routine back; it was already dropped when the
             // object went inactive.
             o.setActive(true);
         },
         {0, 1}},
        {"parent deactivated", [](auto&, GameObject& p, auto&, Runner&) { p.setActive(false); }, {0, 1}},
        {"component destroyed at the frame's end",
         [](test::TestEngine& e, auto&, auto&, Runner& r) { e.world().destroy(r); },
         {0, 1, 2}},
        {"object destroyed at once",
         [](test::TestEngine& e, auto&, GameObject& o, Runner&) { e.world().destroyNow(o); },
         {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestEngine e;
        e.engine.types().add<Runner>("Runner");
        GameObject* parent = e.world().createObject("Parent");
        GameObject* self = e.world().createObject("Self", nullptr, parent);
        Runner* r = self->addComponent<Runner>();
        std::vector<std::int64_t> seen;
        r->startRoutine(everyFrame(r, &seen));
        e.run(1);
        // Acts between frames 1 and 2. A deferred destroy is carried out at the end of frame 2, so
        // that routine still gets its step there, whereas destroyNow leaves the list at 0, 1.
        c.act(e, *parent, *self, *r);
        e.run(3);
        EXPECT_EQ(seen, c.steps);
        // Five entries, 0 to 4, mean the routine survived and is rightly still pending. A shorter
        // list means it was dropped and must leave nothing behind in the scheduler.
        if (c.steps.size() < 5) {
            EXPECT_EQ(e.engine.scheduler().pendingCount(), 0u);
        }
    }
}

TEST_F(SchedulerTest, RoutineOnAnInactiveObjectIsNotStarted) {
    object->setActive(false);
    // A refused routine does not even run its first step, which is why steps stays empty.
    EXPECT_FALSE(runner->startRoutine(everyFrame(runner, &steps), "walk").valid());
    EXPECT_THAT(steps, IsEmpty());
    EXPECT_TRUE(t.log.contains("Routine 'walk' not started: 'R' is inactive."));
}

TEST_F(SchedulerTest, RoutineMayStopItselfOrDestroyItsOwnObject) {
    auto stopsItself = [](Runner* r, std::vector<std::int64_t>* out) -> Routine {
        co_await nextFrame();
        out->push_back(r->frame());
        // Stopping itself does not cut the body short here; the routine goes on to its next
        // co_await and is not resumed from there, so the last push is never reached.
        r->stopRoutine("self");
        out->push_back(-1); // the step in progress finishes
        co_await nextFrame();
        out->push_back(r->frame());
    };
    runner->startRoutine(stopsItself(runner, &steps), "self");
    t.run(3);
    EXPECT_THAT(steps, ElementsAre(1, -1));

    for (bool now : {true, false}) {
        SCOPED_TRACE(now ? "destroyNow" : "destroy");
        auto destroysItsObject = [](Runner* r, bool atOnce, std::vector<std::int64_t>* out) -> Routine {
            co_await nextFrame();
            if (atOnce)
                r->engine().world().destroyNow(r->gameObject());
            else
                r->engine().world().destroy(r->gameObject());
            // Runs in both modes, since the step in progress finishes even when its owner is gone.
            // It relies on r still being readable after destroyNow.
            out->push_back(r->frame());
            co_await nextFrame();
            out->push_back(r->frame());
        };
        Runner* doomed = t.world().createObject("Doomed")->addComponent<Runner>();
        std::vector<std::int64_t> seen;
        doomed->startRoutine(destroysItsObject(doomed, now, &seen));
        // The engine is shared with the part above, so frames are counted from here: the first
        // pass starts at 3 and expects 4, the second starts at 6 and expects 7.
        const auto start = runner->frame();
        t.run(3);
        EXPECT_THAT(seen, ElementsAre(start + 1));
        EXPECT_EQ(t.world().find("Doomed"), nullptr);
    }
    EXPECT_EQ(t.engine.scheduler().pendingCount(), 0u);
}

TEST_F(SchedulerTest, DelayedCallRunsOnceOnGameTime) {
    runner->invoke("Mark", 0.5f);
    EXPECT_TRUE(runner->isInvoking("Mark"));
    t.run(29);
    EXPECT_EQ(runner->marks, 0);
    t.run(1);
    EXPECT_EQ(runner->marks, 1);
    EXPECT_FALSE(runner->isInvoking("Mark"));
    // Another second of game time, twice the delay, to show that the call does not repeat.
    t.run(60);
    EXPECT_EQ(runner->marks, 1);
}

TEST_F(SchedulerTest, RepeatingCallKeepsItsRateOnGameTime) {
    struct Case {
        float delay, rate;
        double dt;
        int frames, calls;
    };
    // In the first row calls fall in frames 3, 5, 8, 10 and so on, eight by frame 20. Counting the
    // next due time from the frame that fired would give frames 3, 6, 9 and only six calls.
    const Case cases[] = {
        {0.25f, 0.25f, 0.1, 20, 8}, // due at 0.25, 0.5, ... 2.0: the rate does not drift by the frame
        {0.1f, 0.1f, 1.0 / 60.0, 60, 10},
        {0.0f, 0.0f, 1.0 / 60.0, 5, 5}, // rate 0: every frame
        {0.5f, 1.0f, 0.1, 30, 3},       // 0.5, 1.5, 2.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " rate " << c.rate << " dt " << c.dt);
        test::TestEngine e;
        e.engine.types().add<Runner>("Runner");
        Runner* r = e.world().createObject("R")->addComponent<Runner>();
        r->invokeRepeating("Mark", c.delay, c.rate);
        e.run(c.frames, c.dt);
        EXPECT_EQ(r->marks, c.calls);
        EXPECT_TRUE(r->isInvoking("Mark"));
    }
}

TEST_F(SchedulerTest, DelayedCallsRunWhileDisabledOrInactiveAndEndAtDestruction) {
    runner->invokeRepeating("Mark", 0.0f, 0.0f);
    runner->setEnabled(false);
    // One call while merely disabled and one while inactive give the 2 marks. Routines differ:
    // deactivating their object ends them.
    t.run(1);
    object->setActive(false);
    t.run(1);
    EXPECT_EQ(runner->marks, 2);

    // Kept in the test, so a call made after the component's destruction would still be counted.
    int calls = 0;
    Runner* doomed = t.world().createObject("Doomed")->addComponent<Runner>();
    doomed->tally = &calls;
    // Due after about six frames, well inside the ten run below, so a surviving call would show.
    doomed->invoke("Mark", 0.1f);
    doomed->invokeRepeating("Count", 0.0f, 0.0f);
    t.world().destroyNow(*doomed);
    EXPECT_FALSE(doomed->isInvoking("Count"));
    doomed->invoke("Mark", 0.0f); // refused once destroyed
    t.run(10);
    EXPECT_EQ(calls, 0);
}

TEST_F(SchedulerTest, CancelInvokeByNameOrAll) {
    runner->invoke("Mark", 0.1f);
    runner->invokeRepeating("Mark", 0.0f, 0.0f);
    runner->invokeRepeating("Count", 0.0f, 0.0f);
    // One cancel removes both pending "Mark" calls, the single and the repeating one, and leaves
    // "Count" alone.
    runner->cancelInvoke("Mark");
    EXPECT_FALSE(runner->isInvoking("Mark"));
    EXPECT_TRUE(runner->isInvoking("Count"));
    t.run(10);
    EXPECT_EQ(runner->marks, 0);
    EXPECT_EQ(runner->counts, 10);
    runner->cancelInvokes();
    t.run(10);
    EXPECT_EQ(runner->counts, 10);
    EXPECT_EQ(t.engine.scheduler().pendingCount(), 0u);
}

TEST_F(SchedulerTest, RepeatingCallMayCancelItself) {
    // Cancels its own entry from within the call, so the scheduler has to cope with losing the
    // entry it is just running. At rate 0 ten frames would otherwise give ten calls.
    struct SelfCancel : Component {
        int calls = 0;
        void tick() {
            if (++calls == 3)
                cancelInvoke("Tick");
        }
        static void reflect(TypeBuilder<SelfCancel>& t) { t.operation("Tick", &SelfCancel::tick); }
    };
    t.engine.types().add<SelfCancel>("SelfCancel");
    SelfCancel* s = object->addComponent<SelfCancel>();
    s->invokeRepeating("Tick", 0.0f, 0.0f);
    t.run(10);
    EXPECT_EQ(s->calls, 3);
}

TEST_F(SchedulerTest, DelayedCallOfAMissingOperationWarnsAndIsDropped) {
    runner->invoke("Nope", 0.0f);
    runner->invokeRepeating("Say", 0.0f, 0.0f); // takes an argument: not callable later
    t.run(5);
    // Two lines after five frames: the repeating "Say" warns once and is dropped, rather than
    // warning again in each frame.
    EXPECT_EQ(t.log.texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "Runner on 'R' has no operation 'Nope' to call later; the delayed call is dropped.",
                  "Runner on 'R' has no operation 'Say' to call later; the delayed call is dropped."}));
    EXPECT_FALSE(runner->isInvoking("Say"));
    EXPECT_EQ(t.engine.scheduler().pendingCount(), 0u);
}

} // namespace
} // namespace lantern
