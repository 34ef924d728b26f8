// Hostile values reaching a whole engine: absurd frame times and time scales with ticking behaviours
// and a routine in the scene, touches far off screen, and scenes nested far deeper than the scene
// format allows. (The clock's own rejection of bad values is tested with Time; here it is what
// the rest of the frame does with them.)
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/files/Project.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace lantern {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A behaviour that integrates its motion from the frame times it is given, the way game code does:
// anything non-finite in a delta shows up in its transform.
class Drifter : public Component {
public:
    int physicsSteps = 0;
    int frames = 0;
    int routineWakes = 0;
    float largestDelta = 0.0f;

    void onCreated() override { startRoutine(wander()); }
    void onPhysicsStep(float dt) override {
        ++physicsSteps;
        transform().translate(Vec3(0.0f, 0.0f, 2.0f * dt));
    }
    void onFrame(float dt) override {
        ++frames;
        largestDelta = std::max(largestDelta, dt);
        transform().translate(Vec3(3.0f * dt, 0.0f, 0.0f));
        transform().rotateLocal(Vec3(0.0f, 90.0f * dt, 0.0f));
    }

    static void reflect(TypeBuilder<Drifter>&) {}

private:
    Routine wander() {
        for (;;) {
            co_await waitSeconds(0.25f);
            ++routineWakes;
            transform().translate(Vec3(0.0f, 0.1f, 0.0f));
        }
    }
};

class HostileFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.engine.types().add<Drifter>("Drifter");
        GameObject* parent = t.world().createObject("Parent");
        drifter = parent->addComponent<Drifter>();
        child = t.world().createObject("Child", nullptr, parent)->addComponent<Drifter>();
    }

    void expectFiniteTransforms() {
        t.world().forEachObject([](GameObject& o) {
            const Transform& tr = o.transform();
            EXPECT_TRUE(finite(tr.position()) && finite(tr.rotation()) && finite(tr.localScale()))
                << "transform of '" << o.name() << "'";
        });
    }

    test::TestEngine t;
    Drifter* drifter = nullptr;
    Drifter* child = nullptr;
};

// The most physics steps one frame may run: one capped frame's worth (1/3 s at 0.02 s).
constexpr int kMaxStepsPerFrame = 17;

TEST_F(HostileFrameTest, AbsurdFrameTimesAreRejectedOrCappedAndTheGameGoesOn) {
    const std::string rejected = " rejected: it must be a finite number of at least 0.";
    const std::string capped = " s is longer than the 0.333 s cap; game time advances by the cap.";
    struct Case {
        double seconds;
        float timeScale;
        std::string warning; // empty: none
        int minSteps;        // physics steps the frame runs
        int maxSteps;
    };
    const std::vector<Case> cases = {
        {0.0, 1.0f, "", 0, 0},
        {-1.0, 1.0f, "Frame time -1" + rejected, 0, 0},
        {kNan, 1.0f, "Frame time nan" + rejected, 0, 0},
        {kInf, 1.0f, "Frame time inf" + rejected, 0, 0},
        {-kInf, 1.0f, "Frame time -inf" + rejected, 0, 0},
        {1e30, 1.0f, "Frame time 1e+30" + capped, 16, kMaxStepsPerFrame},
        {3600.0, 1.0f, "Frame time 3600" + capped, 16, kMaxStepsPerFrame},
        // The largest scale multiplies the capped frame: the steps stay bounded, physics falls behind.
        {3600.0, 100.0f, "Frame time 3600" + capped, kMaxStepsPerFrame, kMaxStepsPerFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at scale " << c.timeScale);
        test::TestEngine fresh;
        fresh.engine.types().add<Drifter>("Drifter");
        auto* d = fresh.world().createObject("D")->addComponent<Drifter>();
        fresh.run(3); // first frames done, the routine waiting
        fresh.engine.time().setTimeScale(c.timeScale);
        fresh.log.clear();
        const int stepsBefore = d->physicsSteps;
        const int framesBefore = d->frames;
        fresh.engine.frame(c.seconds);

        EXPECT_EQ(fresh.log.texts(LogLevel::Warning),
                  c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
        EXPECT_EQ(fresh.log.count(LogLevel::Error), 0u);
        EXPECT_GE(d->physicsSteps - stepsBefore, c.minSteps);
        EXPECT_LE(d->physicsSteps - stepsBefore, c.maxSteps);
        EXPECT_EQ(d->frames - framesBefore, 1) << "the frame still ticks";
        EXPECT_LE(d->largestDelta, c.timeScale / 3.0f * 1.0001f) << "with at most the capped delta";
        EXPECT_TRUE(std::isfinite(fresh.engine.time().gameTime()));

        // Back to normal frames: everything moves on, nothing non-finite anywhere.
        fresh.engine.time().setTimeScale(1.0f);
        const int wakes = d->routineWakes;
        const int steps = d->physicsSteps;
        fresh.run(60);
        EXPECT_GT(d->routineWakes, wakes) << "the routine still wakes";
        EXPECT_LE(d->physicsSteps - steps, 60 * kMaxStepsPerFrame);
        fresh.world().forEachObject([](GameObject& o) {
            EXPECT_TRUE(finite(o.transform().position()) && finite(o.transform().rotation())) << o.name();
        });
    }
}

TEST_F(HostileFrameTest, RefusedTimeScalesLeaveTheFramesAsTheyWere) {
    t.engine.time().setTimeScale(0.5f);
    t.run(2);
    t.log.clear();
    t.engine.time().setTimeScale(std::numeric_limits<float>::quiet_NaN());
    t.engine.time().setTimeScale(-2.0f);
    t.engine.time().setTimeScale(-0.0f); // the same as 0: a pause, not an error
    EXPECT_EQ(t.log.count(LogLevel::Warning), 2u);
    EXPECT_EQ(t.engine.time().timeScale(), 0.0f);
    const int steps = drifter->physicsSteps;
    const Vec3 before = drifter->transform().position();
    t.run(30);
    EXPECT_EQ(drifter->physicsSteps, steps) << "paused: no physics";
    EXPECT_EQ(drifter->transform().position(), before) << "paused: frame ticks get 0";
    t.engine.time().setTimeScale(0.5f);
    t.run(30);
    EXPECT_GT(drifter->physicsSteps, steps);
    expectFiniteTransforms();
}

TEST_F(HostileFrameTest, EveryHostileFrameInARowStillLeavesFiniteTransforms) {
    // All of them back to back, interleaved with normal frames, with a child that compounds its
    // parent's motion.
    for (int round = 0; round < 3; ++round)
        for (double seconds : {0.0, -1.0, kNan, kInf, -kInf, 1e30, 3600.0, 1.0 / 60.0}) {
            t.engine.frame(seconds);
            t.engine.frame(1.0 / 60.0);
        }
    expectFiniteTransforms();
    EXPECT_GT(child->routineWakes, 0);
    EXPECT_EQ(t.log.count(LogLevel::Error), 0u);
}

TEST_F(HostileFrameTest, TouchesFarOffScreenMoveByFiniteAmounts) {
    Input& input = t.engine.input();
    constexpr float kMax = std::numeric_limits<float>::max();
    input.beginTouch(4, {kMax, -kMax});
    t.run(1);
    input.moveTouch(4, {-kMax, kMax});
    t.run(1);
    ASSERT_EQ(input.touchCount(), 1);
    const Touch& touch = input.touches()[0];
    EXPECT_TRUE(std::isfinite(touch.position.x) && std::isfinite(touch.position.y));
    // Clamped at both ends, so the move is the width of the clamp range, not an overflow.
    EXPECT_TRUE(std::isfinite(touch.deltaPosition.x) && std::isfinite(touch.deltaPosition.y))
        << touch.deltaPosition.x << ", " << touch.deltaPosition.y;
    EXPECT_EQ(touch.deltaPosition.x, -2.0f * std::abs(touch.position.x));
}

// A scene file whose root object has children nested `depth` objects deep.
std::string nestedScene(int depth) {
    std::string text = "{\"objects\": [";
    for (int i = 0; i < depth; ++i)
        text += std::string(i ? ", \"children\": [" : "") + "{\"name\": \"N" + std::to_string(i) + "\"";
    text += "}";
    for (int i = 1; i < depth; ++i)
        text += "]}";
    return text + "]}";
}

TEST(HostileSceneTest, SceneNestedTenThousandDeepIsRefusedWithAnErrorAndTheDeepestAllowedLoads) {
    // Each object adds two levels ({ and the children's [) under the file's own two: 127 objects
    // reach the parser's limit of 256 exactly.
    struct Case {
        int depth;
        std::size_t objects;
        std::string error;
    };
    const std::vector<Case> cases = {
        {127, 127, ""},
        {128, 0, "scenes/Deep.json:1:"},
        {10000, 0, "scenes/Deep.json:1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("depth " + std::to_string(c.depth));
        test::TempFolder folder;
        folder.write("project.json", R"({"name": "Deep", "scenes": ["Deep"]})");
        folder.write("scenes/Deep.json", nestedScene(c.depth));
        std::vector<Problem> problems;
        auto project = Project::open(folder.path(), problems);
        ASSERT_TRUE(project);
        test::TestEngine t;
        project->apply(t.engine);
        t.engine.scenes().loadNow(0); // a file that cannot be read still gives its (empty) scene
        t.run(2);
        EXPECT_EQ(t.world().objectCount(), c.objects);
        const std::vector<std::string> errors = t.log.texts(LogLevel::Error);
        if (c.error.empty()) {
            EXPECT_EQ(errors, std::vector<std::string>{});
            std::string path = "N0";
            for (int i = 1; i < c.depth; ++i)
                path += "/N" + std::to_string(i);
            EXPECT_NE(t.world().findByPath(path), nullptr);
        } else {
            ASSERT_EQ(errors.size(), 2u) << testing::PrintToString(errors);
            EXPECT_TRUE(errors[0].starts_with(c.error)) << errors[0];
            EXPECT_TRUE(errors[0].ends_with(": nested deeper than 256 levels")) << errors[0];
            EXPECT_EQ(errors[1], "Scene 'Deep' could not be read; it starts empty.");
            EXPECT_EQ(t.engine.scenes().activeBuildIndex(), 0);
        }
        // `lantern check` meets the same file the same way.
        EXPECT_EQ(project->checkScenes().size(), c.error.empty() ? 0u : 1u);
    }
}

} // namespace
} // namespace lantern
