#include "game/settings/MobileResolutionScaler.h"

#include "engine/app/Screen.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using testing::ElementsAre;

// A display in the given mode (the screen starts at its size) and a scaler on its own object.
struct ScalerScene {
    test::TestEngine t;
    MobileResolutionScaler* scaler = nullptr;

    ScalerScene(int modeWidth, int modeHeight, float scale) {
        registerGameTypes(t.engine.types());
        t.engine.screen().setDisplay(ScreenMode{modeWidth, modeHeight, 60}, {});
        scaler = t.world().createObject("Display")->addComponent<MobileResolutionScaler>();
        scaler->resolutionScale = scale;
    }

    std::vector<std::string> applied() const {
        std::vector<std::string> out;
        for (const std::string& line : t.log.texts(LogLevel::Info))
            if (line.starts_with("[ResolutionScaler]"))
                out.push_back(line);
        return out;
    }
};

TEST(MobileResolutionScalerTest, FirstFrameRequestsTheScaledModeRoundedHalfToEvenInSinglePrecision) {
    struct Case {
        float scale;
        int modeWidth, modeHeight;
        int width, height;
    };
    const Case cases[] = {
        {0.9f, 2400, 1080, 2160, 972},  // the default on a landscape phone
        {1.0f, 2400, 1080, 2400, 1080}, // the display's own mode
        {0.5f, 1080, 2400, 540, 1200},
        {0.5f, 1081, 2400, 540, 1200}, // 540.5 goes down to the even neighbour
        {0.5f, 1083, 2400, 542, 1200}, // 541.5 goes up to the even neighbour
        // 0.85f x 1170 is 994.5 only in single precision (994.50003 in double, which would give
        // 995); 0.95f x 1170 is 1111.5 in single precision (1111.49999 in double, giving 1111).
        {0.85f, 2532, 1170, 2152, 994},
        {0.95f, 2532, 1170, 2405, 1112},
    };
    for (const Case& c : cases) {
        ScalerScene s(c.modeWidth, c.modeHeight, c.scale);
        s.t.run(1);
        const std::string at = fmt::format("{} x {}x{}", c.scale, c.modeWidth, c.modeHeight);
        EXPECT_EQ(s.t.engine.screen().width(), c.width) << at;
        EXPECT_EQ(s.t.engine.screen().height(), c.height) << at;
        EXPECT_TRUE(s.t.engine.screen().fullScreen()) << at;
        EXPECT_EQ(s.scaler->lastWidth(), c.width) << at;
        EXPECT_EQ(s.scaler->lastHeight(), c.height) << at;
        EXPECT_THAT(s.applied(),
                    ElementsAre(fmt::format("[ResolutionScaler] Set resolution: {}x{}", c.width, c.height)))
            << at;
    }
}

TEST(MobileResolutionScalerTest, DefaultScaleIsNineTenthsAndOnlyASizeChangeAppliesAgain) {
    ScalerScene s(2400, 1080, MobileResolutionScaler{}.resolutionScale);
    EXPECT_EQ(s.scaler->lastWidth(), 0); // nothing before the first frame
    s.t.run(10);
    EXPECT_THAT(s.applied(), ElementsAre("[ResolutionScaler] Set resolution: 2160x972"));

    // The device turns: the display's mode and the screen swap width and height.
    s.t.engine.screen().setDisplay(ScreenMode{1080, 2400, 60}, {});
    s.t.run(1);
    EXPECT_EQ(s.t.engine.screen().width(), 972);
    EXPECT_EQ(s.t.engine.screen().height(), 2160);
    EXPECT_EQ(s.scaler->lastWidth(), 972);
    EXPECT_EQ(s.scaler->lastHeight(), 2160);
    s.t.run(10);
    EXPECT_THAT(s.applied(), ElementsAre("[ResolutionScaler] Set resolution: 2160x972",
                                         "[ResolutionScaler] Set resolution: 972x2160"));

    // Other code resizing the screen is put back to the scaled mode on the next frame.
    s.t.engine.screen().setSize(640, 480);
    s.t.run(1);
    EXPECT_EQ(s.t.engine.screen().width(), 972);
    EXPECT_EQ(s.applied().size(), 3u);
}

TEST(MobileResolutionScalerTest, TheLogShowsTheRequestWhileLastSizeIsTheScreensReadBack) {
    // 0.0004 x 1080 rounds to 0; the screen keeps at least one pixel.
    ScalerScene s(2400, 1080, 0.0004f);
    s.t.run(5);
    EXPECT_THAT(s.applied(), ElementsAre("[ResolutionScaler] Set resolution: 1x0"));
    EXPECT_EQ(s.scaler->lastWidth(), 1);
    EXPECT_EQ(s.scaler->lastHeight(), 1);
}

TEST(MobileResolutionScalerTest, AScaleThatIsNoFractionIsReportedOnceAndLeavesTheScreen) {
    for (float bad : {std::nanf(""), -0.5f, 0.0f, INFINITY}) {
        ScalerScene s(2400, 1080, bad);
        s.t.run(5);
        EXPECT_EQ(s.t.engine.screen().width(), 2400) << bad;
        EXPECT_EQ(s.t.engine.screen().height(), 1080) << bad;
        EXPECT_TRUE(s.applied().empty()) << bad;
        const auto errors = s.t.log.texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << bad;
        EXPECT_THAT(errors[0], testing::HasSubstr("MobileResolutionScaler on 'Display'"));
        EXPECT_THAT(errors[0], testing::HasSubstr("resolutionScale"));

        // Fixed in code: the next frame applies it.
        s.scaler->resolutionScale = 0.5f;
        s.t.run(1);
        EXPECT_THAT(s.applied(), ElementsAre("[ResolutionScaler] Set resolution: 1200x540")) << bad;
    }
}

} // namespace
} // namespace lantern
