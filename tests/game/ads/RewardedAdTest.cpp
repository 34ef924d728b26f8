#include "game/ads/AdManager.h"
#include "game/ads/RewardedAdController.h"

#include "engine/ads/AdSdk.h"
#include "engine/ads/SimulatedAdSdk.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Lines = std::vector<std::string>;

// An identifier with spaces and punctuation: it must reach the provider exactly as configured.
const std::string kAdUnit = " lantern/rewarded-0001 main ";

// The simulated provider with the project's ad unit, an AdManager and a controller, before any
// frame.
struct AdScene {
    test::TestEngine t;
    RewardedAdController* controller = nullptr;

    explicit AdScene(SimulatedAdSettings settings = {}) {
        registerGameTypes(t.engine.types());
        // Set after the caller's settings are taken, so every scene requests the same ad unit
        // whatever else a test changes. The provider is configured before any frame runs, ahead of
        // the first load.
        settings.rewardedAdUnitId = kAdUnit;
        t.engine.simulatedAds().configure(settings);
        GameObject* ads = t.world().createObject("Ads");
        ads->addComponent<AdManager>();
        controller = ads->addComponent<RewardedAdController>();
    }
    SimulatedAdSdk& sdk() { return t.engine.simulatedAds(); }
    // Starts from the current settings because configure receives a whole set: passing a fresh one
    // would lose the ad unit and the test's other choices.
    void setFill(bool fill) {
        SimulatedAdSettings settings = sdk().settings();
        settings.fill = fill;
        sdk().configure(settings);
    }
    // What the game wrote, without the provider's own "Ads: ..." lines.
    Lines gameLines() const {
        Lines out;
        for (const std::string& line : t.log.texts())
            if (!line.starts_with("Ads: "))
                out.push_back(line);
        return out;
    }
};

TEST(RewardedAdTest, LoadShowRewardCloseAndReload) {
    AdScene s;
    // No frame has run, so the controller holds no ad yet. The call must warn and show nothing.
    s.controller->ShowRewardedAd(); // before any load
    EXPECT_THAT(s.t.log.texts(LogLevel::Warning), ElementsAre("Rewarded ad not ready."));
    EXPECT_FALSE(s.sdk().adShowing());

    s.t.run(3);
    EXPECT_TRUE(s.t.log.contains("Ads: initialize requested"));
    EXPECT_TRUE(s.t.log.contains("Ads: initialized"));
    ASSERT_NE(s.controller->rewardedAd(), nullptr);
    // Kept for comparison, to prove that closing leads to a different ad and not just to one still
    // being held.
    const auto first = s.controller->rewardedAd();

    s.controller->ShowRewardedAd();
    ASSERT_TRUE(s.sdk().adShowing());
    // Closing drives the rest of the cycle: the reward is logged first, then the close, and the
    // close starts the next load, which the following frames complete.
    ASSERT_TRUE(s.sdk().closeShownAd());
    s.t.run(3);
    EXPECT_NE(s.controller->rewardedAd(), first); // the next ad replaced the shown one

    EXPECT_THAT(s.gameLines(), ElementsAre("Rewarded ad not ready.", "Rewarded ad loaded successfully.",
                                           "Reward received! Type: coins, Amount: 10",
                                           "Ad closed. Reloading...", "Rewarded ad loaded successfully."));
    // One request from startup and one from the close; the spaces in the identifier must survive
    // both times.
    EXPECT_THAT(s.sdk().loadRequests(), ElementsAre(kAdUnit, kAdUnit));
    for (const LogLine& line : s.t.log.lines()) {
        if (!line.text.starts_with("Ads: ") && line.text != "Rewarded ad not ready.") {
            EXPECT_EQ(line.level, LogLevel::Info) << line.text;
        }
    }
}

TEST(RewardedAdTest, ClosingWithoutTheRewardStillReloadsAndAFractionalAmountShowsAsANumber) {
    // The two runs differ only in the reward line, so the close and reload lines cannot depend on
    // a reward having been earned. The 2.5 here and the 10 of the default settings together show
    // that whole amounts print without decimals.
    for (bool earned : {false, true}) {
        SimulatedAdSettings settings;
        settings.rewardBeforeClose = earned;
        settings.rewardType = "gems";
        settings.rewardAmount = 2.5;
        AdScene s(settings);
        s.t.run(3);
        s.controller->ShowRewardedAd();
        s.sdk().closeShownAd();
        s.t.run(3);
        Lines expected{"Rewarded ad loaded successfully."};
        if (earned)
            expected.push_back("Reward received! Type: gems, Amount: 2.5");
        expected.insert(expected.end(), {"Ad closed. Reloading...", "Rewarded ad loaded successfully."});
        EXPECT_EQ(s.gameLines(), expected) << earned;
    }
}

TEST(RewardedAdTest, AFailedLoadIsLoggedOnceNotRetriedAndKeepsThePreviousAd) {
    AdScene s;
    s.t.run(3);
    const auto loaded = s.controller->rewardedAd();
    ASSERT_NE(loaded, nullptr);

    // Switched off only after the first load has succeeded, so it is the reload started by the
    // close that fails.
    s.setFill(false); // the network goes away
    s.controller->ShowRewardedAd();
    s.sdk().closeShownAd();
    // Far more frames than a load needs: a retry would show up as a third request or a second
    // error.
    s.t.run(30);
    EXPECT_EQ(s.controller->rewardedAd(), loaded);
    EXPECT_THAT(s.t.log.texts(LogLevel::Error), ElementsAre("Rewarded ad failed to load: No fill."));
    EXPECT_EQ(s.sdk().loadRequests().size(), 2u);

    // The kept ad was shown already: the provider says no, so the button only warns.
    s.controller->ShowRewardedAd();
    EXPECT_FALSE(s.sdk().adShowing());
    EXPECT_THAT(s.t.log.texts(LogLevel::Warning), ElementsAre("Rewarded ad not ready."));

    // A button bound to LoadRewardedAd tries again.
    s.setFill(true);
    // The failure leaves the controller able to load again: a manual request replaces the used ad,
    // and the new one can be shown.
    s.controller->LoadRewardedAd();
    s.t.run(3);
    EXPECT_NE(s.controller->rewardedAd(), loaded);
    s.controller->ShowRewardedAd();
    EXPECT_TRUE(s.sdk().adShowing());
}

// A project's sequence of outcomes plays every branch of the controller in one run: a first load
// that finds no ad (with the network's description), a button that loads again and succeeds, a
// reload after the close that fails with no error object (the ad kept), then the loads after the
// list, which follow "fill".
TEST(RewardedAdTest, AProjectsSequenceOfOutcomesPlaysEveryBranch) {
    using Kind = AdLoadOutcome::Kind;
    SimulatedAdSettings settings;
    settings.loads = {{Kind::Error, "No ad to show."}, {Kind::Fill, ""}, {Kind::NoAd, ""}};
    AdScene s(settings);
    s.t.run(3);
    EXPECT_EQ(s.controller->rewardedAd(), nullptr);
    s.controller->LoadRewardedAd();
    s.t.run(3);
    const auto loaded = s.controller->rewardedAd();
    ASSERT_NE(loaded, nullptr);
    s.controller->ShowRewardedAd();
    ASSERT_TRUE(s.sdk().closeShownAd());
    s.t.run(3);
    EXPECT_EQ(s.controller->rewardedAd(), loaded) << "the failed reload keeps the shown ad";
    s.controller->LoadRewardedAd();
    s.t.run(3);
    EXPECT_NE(s.controller->rewardedAd(), loaded);
    EXPECT_THAT(s.gameLines(),
                ElementsAre("Rewarded ad failed to load: No ad to show.", "Rewarded ad loaded successfully.",
                            "Reward received! Type: coins, Amount: 10", "Ad closed. Reloading...",
                            "Rewarded ad failed to load: ", "Rewarded ad loaded successfully."));
}

TEST(RewardedAdTest, ANotShowableAdOnlyWarns) {
    SimulatedAdSettings settings;
    // Loading still succeeds, so the controller does hold an ad. Holding one is not enough: it
    // also has to ask the provider before showing, and falls back to the same warning.
    settings.canShow = false;
    AdScene s(settings);
    s.t.run(3);
    ASSERT_NE(s.controller->rewardedAd(), nullptr);
    s.controller->ShowRewardedAd();
    EXPECT_FALSE(s.sdk().adShowing());
    EXPECT_THAT(s.gameLines(), ElementsAre("Rewarded ad loaded successfully.", "Rewarded ad not ready."));
}

// A provider whose callbacks the test delivers by hand, to reach answers the simulated one never
// gives (a missing ad with no error) and to check what the controller passes.
struct ManualAdSdk : AdSdk {
    struct Ad : RewardedAd {};
    std::vector<std::string> loadedUnits;
    std::vector<LoadCallback> loads;
    ClosedCallback closed;
    RewardCallback earned;
    // Answers within the call, so a single frame is enough for the controller's first load request
    // to arrive.
    void initialize(InitCallback done) override { done(InitStatus{}); }
    void loadRewardedAd(const std::string& adUnitId, const Request&, LoadCallback done) override {
        loadedUnits.push_back(adUnitId);
        loads.push_back(std::move(done));
    }
    bool canShowAd(const RewardedAd&) const override { return true; }
    void show(RewardedAd&, RewardCallback e) override { earned = std::move(e); }
    void onFullScreenContentClosed(RewardedAd&, ClosedCallback c) override { closed = std::move(c); }
    // The brackets mark text that came through this method, which lets a test tell it from the raw
    // error message.
    std::string describe(const Error& error) const override { return "[" + error.message + "]"; }
};

TEST(RewardedAdTest, LoadFailuresWithAndWithoutAnErrorObject) {
    AdScene s;
    auto owned = std::make_unique<ManualAdSdk>();
    // The engine takes ownership in setAdSdk, so this plain pointer is kept for access to the
    // recorded callbacks. The swap comes before the first frame, so that the startup load goes to
    // this provider.
    ManualAdSdk* sdk = owned.get();
    s.t.engine.setAdSdk(std::move(owned));
    s.t.run(1);
    ASSERT_THAT(sdk->loadedUnits, ElementsAre(kAdUnit)); // from the project, unchanged

    const AdSdk::Error timeout{"Timeout"};
    // Arguments are the ad, then the error. Each answer below must count as a failure, and a
    // missing error object must give an empty reason in the log, not a null access.
    sdk->loads[0](nullptr, &timeout);
    s.controller->LoadRewardedAd();
    sdk->loads[1](nullptr, nullptr); // no ad and no error
    s.controller->LoadRewardedAd();
    sdk->loads[2](std::make_shared<ManualAdSdk::Ad>(), &timeout); // an ad with an error fails too
    // Still null: even the ad that came with an error was not kept.
    EXPECT_EQ(s.controller->rewardedAd(), nullptr);
    EXPECT_THAT(s.t.log.texts(LogLevel::Error),
                ElementsAre("Rewarded ad failed to load: [Timeout]",
                            "Rewarded ad failed to load: ", "Rewarded ad failed to load: [Timeout]"));
    EXPECT_EQ(sdk->loads.size(), 3u); // none retried
}

TEST(RewardedAdTest, CallbacksAfterTheControllerIsDestroyedDoNothing) {
    AdScene s;
    auto owned = std::make_unique<ManualAdSdk>();
    ManualAdSdk* sdk = owned.get();
    s.t.engine.setAdSdk(std::move(owned));
    s.t.run(1);
    sdk->loads[0](std::make_shared<ManualAdSdk::Ad>(), nullptr);
    // The close callback is registered as soon as the ad has loaded, before it is shown; the
    // reward callback is handed over only by the show call below.
    ASSERT_TRUE(sdk->closed);
    s.controller->ShowRewardedAd(); // on screen while the controller goes
    ASSERT_TRUE(sdk->earned);
    s.controller->LoadRewardedAd(); // and a load pending

    // The last use of s.controller, which points to a destroyed component from here on. The
    // provider still holds three of its callbacks: a load, a reward and a close.
    s.t.world().destroyNow(s.controller->gameObject());
    // Drops the line from the successful first load, so whatever remains at the end was written
    // after the destruction.
    s.t.log.clear();
    sdk->loads[1](std::make_shared<ManualAdSdk::Ad>(), nullptr);
    sdk->earned(AdSdk::Reward{"coins", 10.0});
    sdk->closed();
    s.t.run(2);
    EXPECT_THAT(s.gameLines(), IsEmpty());
    // Startup made the first request and the explicit call the second; a close that still reached
    // the controller would have added a third.
    EXPECT_EQ(sdk->loads.size(), 2u); // the close started no load
}

TEST(RewardedAdTest, ASimulatedLoadOutlivingItsControllerIsDropped) {
    AdScene s;
    s.t.run(1); // the load is pending
    s.t.world().destroyNow(s.controller->gameObject());
    // Elsewhere three frames are enough for a load to be answered, so five give this one time to
    // come in after its controller is gone.
    s.t.run(5);
    EXPECT_THAT(s.gameLines(), IsEmpty());
    EXPECT_EQ(s.sdk().loadRequests().size(), 1u);
}

} // namespace
} // namespace lantern
