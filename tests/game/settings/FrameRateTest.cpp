#include "game/settings/Force60FPS.h"
#include "game/settings/TargetFrameRate.h"

#include "engine/app/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

// Sets the target frame rate during the frame ticks, as a menu or another script would.
struct RateSetter : Component {
    int rate = -1;
    bool armed = false;
    void onFrame(float) override {
        if (armed)
            engine().screen().setTargetFrameRate(rate);
        armed = false;
    }
};

TEST(FrameRateTest, Force60FPSPinsSixtyWithVSyncOffFromCreation) {
    test::TestEngine t;
    Screen& screen = t.engine.screen();
    screen.setTargetFrameRate(30);
    t.world().createObject("Pacing")->addComponent<Force60FPS>();
    // At once, before any frame.
    EXPECT_EQ(screen.targetFrameRate(), 60);
    EXPECT_EQ(screen.vSyncCount(), 0);

    screen.setTargetFrameRate(144);
    screen.setVSyncCount(1); // only the target is watched afterwards
    t.run(1);
    EXPECT_EQ(screen.targetFrameRate(), 60);
    EXPECT_EQ(screen.vSyncCount(), 1);
}

TEST(FrameRateTest, TargetFrameRateAppliesOnItsFirstFrame) {
    test::TestEngine t;
    Screen& screen = t.engine.screen();
    t.world().createObject("Pacing")->addComponent<TargetFrameRate>()->target = 30;
    EXPECT_EQ(screen.targetFrameRate(), -1); // nothing before the first frame
    EXPECT_EQ(screen.vSyncCount(), 1);
    t.run(1);
    EXPECT_EQ(screen.targetFrameRate(), 30);
    EXPECT_EQ(screen.vSyncCount(), 0);
    EXPECT_EQ(TargetFrameRate{}.target, 60);
}

// Other code's target, set during a frame's ticks, holds until the next frame's tick of the
// pinning behaviour (which ticks first here, being older).
TEST(FrameRateTest, ATargetSetByOtherCodeIsPutBackOnTheNextFrame) {
    for (int pinned : {60, 45}) {
        test::TestEngine t;
        GameObject* pacing = t.world().createObject("Pacing");
        if (pinned == 60)
            pacing->addComponent<Force60FPS>();
        else
            pacing->addComponent<TargetFrameRate>()->target = pinned;
        auto* setter = t.world().createObject("Menu")->addComponent<RateSetter>();
        t.run(2);
        ASSERT_EQ(t.engine.screen().targetFrameRate(), pinned);

        setter->rate = 120;
        setter->armed = true;
        t.run(1);
        EXPECT_EQ(t.engine.screen().targetFrameRate(), 120) << pinned;
        t.run(1);
        EXPECT_EQ(t.engine.screen().targetFrameRate(), pinned);

        t.engine.screen().setTargetFrameRate(-1); // between frames
        t.run(1);
        EXPECT_EQ(t.engine.screen().targetFrameRate(), pinned);
    }
}

} // namespace
} // namespace lantern
