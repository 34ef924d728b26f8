/*
 * Pins down the order of work inside one engine frame and the time each tick is given. Probes
 * append their events to a shared trace while the test advances the engine by chosen frame
 * lengths, and the trace is then compared with the expected order or counted. Game time is frame
 * time multiplied by the time scale, and it decides how many fixed physics steps run before the
 * frame tick.
 */
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using test::addProbe;
using test::Probe;
using test::TickProbe;
using testing::ElementsAre;

// A delayed-call target: records "call" when its operation runs.
class Marker : public Component {
public:
    std::vector<std::string>* trace = nullptr;
    void mark() { trace->push_back("call"); }
    static void reflect(TypeBuilder<Marker>& t) { t.operation("Mark", &Marker::mark); }
};

// Waits before each entry, so starting it records nothing by itself. The text is taken by value
// because the coroutine outlives the call that made it; the trace is a plain pointer and must
// outlive the routine.
Routine recordEachFrame(std::vector<std::string>* trace, std::string entry) {
    for (;;) {
        co_await nextFrame();
        trace->push_back(entry);
    }
}

TEST(EngineFrameTest, PhasesRunInFrameOrder) {
    std::vector<std::string> trace;
    test::TestEngine t;
    t.engine.types().add<Marker>("Marker");
    SceneManager& scenes = t.engine.scenes();
    scenes.sceneLoaded().addListener([&](Scene& s) { trace.push_back("loaded " + s.name); });
    scenes.setSceneList({
        {"First",
         [&](World& w, Scene& scene) {
             GameObject* o = w.createObject("O", &scene, nullptr, false);
             Marker* marker = o->addComponent<Marker>();
             marker->trace = &trace;
             GameObject* d = w.createObject("D", &scene, nullptr, false);
             // D is a plain probe, so it adds no tick entries and shows just when its first frame
             // and its destruction happen.
             addProbe(*d, "D", trace);
             addProbe<TickProbe>(*o, "P", trace,
                                 {{"created",
                                   [marker, &trace](Probe& p) {
                                       p.startRoutine(recordEachFrame(&trace, "routine"));
                                       // A delay of 0 does not mean at once: the call waits for
                                       // the next frame and runs after the routines, before
                                       // afterFrame.
                                       marker->invoke("Mark", 0.0f);
                                   }},
                                  {"overlay", [d](Probe& p) {
                                       // Both requests are made during the overlay phase and take
                                       // effect after it. D is torn down first, then the old scene
                                       // with P, and only then is the second scene built and
                                       // announced.
                                       p.engine().world().destroy(*d);
                                       p.engine().scenes().loadScene("Second");
                                   }}});
             return true;
         }},
        {"Second",
         [&](World&, Scene&) {
             trace.push_back("build");
             return true;
         }},
    });
    ASSERT_TRUE(scenes.loadNow(0));
    // Drops what loading the first scene recorded, so the trace holds the one frame alone.
    trace.clear();

    t.run(1, 0.02); // one physics step
    EXPECT_THAT(trace, ElementsAre("P.firstFrame", "D.firstFrame", "P.physicsStep", "P.frame", "routine",
                                   "call", "P.afterFrame", "P.overlay", "D.disabled", "D.destroyed",
                                   "P.disabled", "P.destroyed", "build", "loaded Second"));
}

TEST(EngineFrameTest, PhysicsStepsAreAsManyAsTheElapsedGameTimeHolds) {
    struct Case {
        int frames;
        double dt;
        float scale;
        // Whole 0.02 s steps that fit in the game time: 4 frames of 0.05 s at scale 0.5 make 0.1
        // s, so 5 steps. Time left over carries to the next frame. A single 1 s frame is cut to
        // 1/3 s, which holds 16 steps.
        int steps;
    };
    // The step is 0.02 s of game time.
    const Case cases[] = {
        {3, 1.0 / 60.0, 1.0f, 2}, // 0.05 s holds 2
        {1, 0.1, 1.0f, 5},          {1, 0.02, 1.0f, 1}, {1, 0.019, 1.0f, 0},
        {50, 0.02, 1.0f, 50}, // no drift from summing 32-bit steps
        {60, 1.0 / 60.0, 1.0f, 50}, {4, 0.05, 0.5f, 5}, {1, 1.0, 1.0f, 16}, // capped to 1/3 s
        {10, 1.0 / 60.0, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames of " << c.dt << " s at scale " << c.scale);
        std::vector<std::string> trace;
        test::TestEngine t;
        t.engine.time().setTimeScale(c.scale);
        addProbe<TickProbe>(*t.world().createObject("O"), "P", trace);
        t.run(c.frames, c.dt);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "P.physicsStep"), c.steps);
    }
}

TEST(EngineFrameTest, TicksPassScaledFrameTimeAndTheFixedStep) {
    std::vector<float> deltas;
    std::vector<std::string> trace;
    test::TestEngine t;
    t.engine.time().setTimeScale(0.5f);
    // The casts are valid because this call creates a TickProbe, although callbacks receive it as
    // a Probe.
    addProbe<TickProbe>(
        *t.world().createObject("O"), "P", trace,
        {{"frame", [&](Probe& p) { deltas.push_back(static_cast<TickProbe&>(p).lastDelta); }},
         {"physicsStep", [&](Probe& p) { deltas.push_back(static_cast<TickProbe&>(p).lastDelta); }}});
    // 0.1 s at scale 0.5 is 0.05 s of game time: two physics steps of 0.02 s each, then a frame
    // tick of 0.05 s.
    t.run(1, 0.1);
    EXPECT_THAT(deltas, ElementsAre(0.02f, 0.02f, 0.05f));
}

} // namespace
} // namespace lantern
