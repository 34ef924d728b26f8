/*
 * Plays a two-line input script against the simulated ads and checks both outcomes of the command.
 * Each frame goes through beforeFrame, the engine's frame and afterFrame, in that order. The
 * command of frame 1 finds no ad and warns; the test then shows the loaded ad, and the command of
 * frame 3 closes it.
 */
#include "player/ScriptPlayer.h"

#include "engine/ads/AdSdk.h"
#include "engine/ads/SimulatedAdSdk.h"
#include "engine/core/Log.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

// `close-ad` is the viewer closing the ad on screen; with none showing it warns and goes on.
TEST(ScriptPlayerCloseAd, ClosesTheAdOnScreenOrWarns) {
    test::TestEngine t;
    // Without a delay the ad is loaded by the end of frame 1, where the test needs it.
    t.engine.simulatedAds().configure({.loadDelayFrames = 0});
    std::vector<std::string> errors;
    auto script = InputScript::parse("at 1 close-ad\nat 3 close-ad\n", "s.txt", errors);
    ASSERT_TRUE(script);
    EXPECT_FALSE(InputScript::parse("at 1 close-ad now\n", "bad.txt", errors));
    // Comparing the whole list also shows that the valid script added no error.
    EXPECT_EQ(errors, std::vector<std::string>{"bad.txt:1: 'close-ad' takes 0 to 0 arguments, got 1"});

    ScriptPlayer player(std::move(*script));
    const auto print = [](const std::string&, std::optional<LineMoment>) {};
    std::shared_ptr<AdSdk::RewardedAd> ad;
    int rewards = 0;
    t.engine.ads().loadRewardedAd(
        "unit", {},
        [&](std::shared_ptr<AdSdk::RewardedAd> loaded, const AdSdk::Error*) { ad = std::move(loaded); });
    for (int frame = 1; frame <= 3; ++frame) {
        player.beforeFrame(t.engine, frame, print);
        t.engine.frame(1.0 / 60.0);
        player.afterFrame(t.engine, frame, print);
        if (frame == 1) {
            EXPECT_TRUE(t.log.contains("s.txt:1: no ad is showing; close-ad ignored."));
            ASSERT_TRUE(ad);
            t.engine.ads().show(*ad, [&](const AdSdk::Reward&) { ++rewards; });
        }
    }
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(t.engine.simulatedAds().adShowing());
    // One warning in all means that the second command did not warn.
    EXPECT_EQ(t.log.count(LogLevel::Warning), 1u);
}

} // namespace
} // namespace lantern
