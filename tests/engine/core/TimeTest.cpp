/*
 * Checks how the clock turns measured frame lengths into two running times: game time, which is
 * scaled and capped, and real time, which is neither. Tests call beginFrame with a length in
 * seconds and read the deltas, totals and frame count. Bad lengths and scales are turned away with
 * a warning, which is read back from the log. The last test uses a whole engine to show that the
 * scale belongs to it and not to the loaded scene.
 */
#include "engine/core/Time.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestEngine.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace lantern {
namespace {

class TimeTest : public testing::Test {
protected:
    // Must come before time, which is constructed from it: members are initialised in order of
    // declaration.
    Log log;
    Time time{log};
};

TEST_F(TimeTest, ScaleAppliesToGameTimeButNotToRealTime) {
    time.setTimeScale(0.5f);
    time.beginFrame(0.1);
    time.beginFrame(0.1);
    EXPECT_FLOAT_EQ(time.deltaTime(), 0.05f);
    // Two frames of 0.1 at scale 0.5 add 0.05 each to game time, while real time gains the full
    // 0.2.
    EXPECT_NEAR(time.gameTime(), 0.1, 1e-7);
    EXPECT_FLOAT_EQ(time.realDeltaTime(), 0.1f);
    EXPECT_NEAR(time.realTime(), 0.2, 1e-7);
    EXPECT_EQ(time.frameCount(), 2);

    time.setTimeScale(0.0f);
    time.beginFrame(0.1);
    EXPECT_EQ(time.deltaTime(), 0.0f);
    EXPECT_NEAR(time.gameTime(), 0.1, 1e-7);
    EXPECT_FLOAT_EQ(time.realDeltaTime(), 0.1f);
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(TimeTest, InvalidFrameTimeIsRejectedAndTheFrameTakesNoTime) {
    struct Case {
        double seconds;
        const char* warning;
    };
    const Case cases[] = {
        {std::numeric_limits<double>::quiet_NaN(),
         "Frame time nan rejected: it must be a finite number of at least 0."},
        {std::numeric_limits<double>::infinity(),
         "Frame time inf rejected: it must be a finite number of at least 0."},
        {-std::numeric_limits<double>::infinity(),
         "Frame time -inf rejected: it must be a finite number of at least 0."},
        {-0.5, "Frame time -0.5 rejected: it must be a finite number of at least 0."},
    };
    // A valid frame first makes both totals 0.25, so a rejected length that reset them would be
    // noticed as well as one that advanced them.
    time.beginFrame(0.25);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        log.clear();
        const auto frames = time.frameCount();
        time.beginFrame(c.seconds);
        EXPECT_EQ(log.texts(LogLevel::Warning), std::vector<std::string>{c.warning});
        // A rejected frame still counts as a frame; it just takes no time.
        EXPECT_EQ(time.frameCount(), frames + 1);
        EXPECT_EQ(time.deltaTime(), 0.0f);
        EXPECT_EQ(time.realDeltaTime(), 0.0f);
        EXPECT_DOUBLE_EQ(time.gameTime(), 0.25);
        EXPECT_DOUBLE_EQ(time.realTime(), 0.25);
    }
}

TEST_F(TimeTest, LongFramesAreCappedAndOnlyVeryLongOnesWarn) {
    time.beginFrame(0.5);
    EXPECT_FLOAT_EQ(time.deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(time.realDeltaTime(), 0.5f); // real time is as measured
    EXPECT_EQ(log.lines().size(), 0u);

    time.beginFrame(1.0); // capped, but not worth a line
    EXPECT_EQ(log.lines().size(), 0u);
    time.beginFrame(2.0);
    EXPECT_FLOAT_EQ(time.deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(time.realDeltaTime(), 2.0f);
    // Three capped frames of a third of a second make 1 second of game time, though 3.5 seconds
    // were measured.
    EXPECT_NEAR(time.gameTime(), 1.0, 1e-6);
    EXPECT_EQ(log.texts(LogLevel::Warning),
              std::vector<std::string>{
                  "Frame time 2 s is longer than the 0.333 s cap; game time advances by the cap."});
}

TEST_F(TimeTest, InvalidTimeScaleIsRefusedAndTheOldOneKept) {
    // Differs from the normal scale of 1, so falling back to the default would fail the test.
    // Likewise 100.5 must be refused, not clamped to 100.
    time.setTimeScale(0.25f);
    const float refused[] = {std::numeric_limits<float>::quiet_NaN(), -1.0f,
                             std::numeric_limits<float>::infinity(), 100.5f};
    const char* warnings[] = {"Time scale nan refused: it must be a number from 0 to 100.",
                              "Time scale -1 refused: it must be a number from 0 to 100.",
                              "Time scale inf refused: it must be a number from 0 to 100.",
                              "Time scale 100.5 refused: it must be a number from 0 to 100."};
    for (float scale : refused)
        time.setTimeScale(scale);
    EXPECT_EQ(time.timeScale(), 0.25f);
    EXPECT_EQ(log.texts(LogLevel::Warning),
              std::vector<std::string>(std::begin(warnings), std::end(warnings)));
    time.setTimeScale(100.0f); // fast-forward is fine
    EXPECT_EQ(time.timeScale(), 100.0f);
    time.setTimeScale(0.0f); // and so is pausing
    EXPECT_EQ(time.timeScale(), 0.0f);
}

TEST(TimeEngineTest, TimeScaleOutlivesASceneLoad) {
    test::TestEngine t;
    t.engine.scenes().setSceneList({{"A", nullptr}, {"B", nullptr}});
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    t.engine.time().setTimeScale(0.25f);
    // Carried out during the next frame, unlike loadNow, so the active index is checked after a
    // run.
    t.engine.scenes().loadScene("B");
    t.run(1);
    ASSERT_EQ(t.engine.scenes().activeBuildIndex(), 1);
    EXPECT_EQ(t.engine.time().timeScale(), 0.25f);
    t.run(1, 0.1);
    EXPECT_FLOAT_EQ(t.engine.time().deltaTime(), 0.025f);
}

} // namespace
} // namespace lantern
