#include "game/settings/InGameProfiler.h"

#include "engine/app/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Overlay.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/TestEngine.h"

#include <string>

#include <gtest/gtest.h>

namespace lantern {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct ProfilerScene {
    test::TestEngine t;
    InGameProfiler* profiler = nullptr;

    ProfilerScene() { profiler = t.world().createObject("Profiler")->addComponent<InGameProfiler>(); }

    const OverlayDraw& label() {
        const auto& draws = t.engine.overlay().drawList();
        EXPECT_EQ(draws.size(), 1u);
        return draws.front();
    }
};

TEST(InGameProfilerTest, FiguresAreZeroUntilTheFirstRecomputationAfterEightTenthsOfASecond) {
    ProfilerScene s;
    s.t.run(1, 0.25);
    EXPECT_EQ(s.label().text, "0.0 ms (0 FPS)\nAVG: 0 FPS\n1% Low: 0 FPS");
    s.t.run(2, 0.25); // 0.75 s
    EXPECT_EQ(s.profiler->currentFps(), 0.0f);
    s.t.run(1, 0.125); // 0.875 s: recomputed
    EXPECT_EQ(s.label().text, "125.0 ms (8 FPS)\nAVG: 5 FPS\n1% Low: 4 FPS");
    // Held between recomputations (the timer restarted at 0, the excess dropped).
    s.t.run(3, 0.25);
    EXPECT_EQ(s.label().text, "125.0 ms (8 FPS)\nAVG: 5 FPS\n1% Low: 4 FPS");
    s.t.run(1, 0.0625); // 0.8125 s since the last one
    EXPECT_EQ(s.label().text, "62.5 ms (16 FPS)\nAVG: 5 FPS\n1% Low: 4 FPS");
}

// Five 0.05 s hitches among 1/60 s frames: every recomputation with all five in the window and a
// normal frame as the newest shows the same figures, so which frame recomputed last does not
// matter.
TEST(InGameProfilerTest, ShowsTheAverageAsFramesOverTimeAndTheSlowestPercent) {
    ProfilerScene s;
    s.t.run(999, kFrame);
    s.t.run(5, 0.05);
    s.t.run(400, kFrame);
    ASSERT_EQ(s.profiler->frameTimes().size(), 500u);
    // 16.7 ms and 60 FPS; 8.5 s over 500 frames is 58.8 FPS, not the 59.7 of the mean rate;
    // k = 5, all five hitches: 20 FPS.
    EXPECT_EQ(s.label().text, "16.7 ms (60 FPS)\nAVG: 59 FPS\n1% Low: 20 FPS");
}

// Each row ends on one 0.8 s frame (so it is the newest entry, recomputed on that frame and the
// slowest), after 1/60 s frames: the 1% low is the mean of 0.8 and k - 1 frames of 1/60 s.
TEST(InGameProfilerTest, OnePercentLowAveragesTheLongestHundredthAtLeastOne) {
    struct Case {
        int frames;
        std::size_t window;
        int k;
    };
    const Case cases[] = {
        {1, 1, 1},     {150, 150, 1}, {199, 199, 1}, {200, 200, 2},
        {450, 450, 4}, {500, 500, 5}, {700, 500, 5}, // the window keeps the last 500 frames
    };
    for (const Case& c : cases) {
        ProfilerScene s;
        s.t.run(c.frames - 1, kFrame);
        s.t.run(1, 0.8);
        ASSERT_EQ(s.profiler->frameTimes().size(), c.window) << c.frames;
        const float slowest = (0.8f + static_cast<float>(c.k - 1) * static_cast<float>(kFrame)) / c.k;
        // Relative tolerances: the window is summed in single precision.
        EXPECT_NEAR(s.profiler->onePercentLowFps(), 1.0f / slowest, 1e-4f / slowest) << c.frames;
        const float mean = (0.8f + static_cast<float>(c.window - 1) * static_cast<float>(kFrame)) / c.window;
        EXPECT_NEAR(s.profiler->avgFps(), 1.0f / mean, 1e-4f / mean) << c.frames;
        EXPECT_NEAR(s.profiler->currentFps(), 1.25f, 1e-6f) << c.frames;
        EXPECT_NEAR(s.profiler->currentMs(), 800.0f, 1e-3f) << c.frames;
    }
}

TEST(InGameProfilerTest, MeasuresRealTimeWhileTheGameIsPaused) {
    ProfilerScene s;
    s.t.engine.time().setTimeScale(0.0f);
    s.t.run(30, 0.02);
    s.t.run(30, 0.025); // 1.35 s: one recomputation, on a 0.025 s frame
    EXPECT_EQ(s.t.engine.time().deltaTime(), 0.0f);
    EXPECT_EQ(s.profiler->frameTimes().size(), 60u);
    EXPECT_EQ(s.label().text.substr(0, 16), "25.0 ms (40 FPS)");
}

TEST(InGameProfilerTest, LabelSitsTopLeftSizedFromTheScreen) {
    struct Case {
        int width, height;
        Rect rect;
        int fontSize;
    };
    const Case cases[] = {
        {1920, 1080, {10.0f, 10.0f, 1920.0f, 43.0f}, 36},
        {1080, 2400, {10.0f, 10.0f, 1080.0f, 96.0f}, 80},
        {800, 599, {10.0f, 10.0f, 800.0f, 23.0f}, 19}, // whole pixels, rounded down
    };
    for (const Case& c : cases) {
        ProfilerScene s;
        s.t.engine.screen().setSize(c.width, c.height);
        s.t.run(1);
        const OverlayDraw& label = s.label();
        EXPECT_EQ(label.kind, OverlayDraw::Kind::Label);
        EXPECT_EQ(label.rect, c.rect) << c.width << "x" << c.height;
        EXPECT_EQ(label.style.fontSize, c.fontSize) << c.width << "x" << c.height;
        EXPECT_EQ(label.style.alignment, TextAnchor::UpperLeft);
        EXPECT_EQ(label.style.color, colors::white);
    }
}

} // namespace
} // namespace lantern
