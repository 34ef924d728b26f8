/*
 * Checks the simulated ad provider through its public calls, first alone and then as the engine's
 * default provider. Loads and shows take callbacks, and the fixture writes what they deliver into
 * one ordered event list, so a test can compare the whole sequence at once. Load results arrive
 * only from update(), while reward and closed callbacks run inside closeShownAd(). A test
 * therefore loads, updates until the result is in, shows the ad and then closes it. The last test
 * swaps providers in a running engine and watches their lifetime through counters kept outside
 * them.
 */
#include "engine/ads/SimulatedAdSdk.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lantern {
namespace {

// The log check in the first test spells this unit out in full, so the two must change together.
constexpr const char* kUnit = "ca-app-pub-test";

// A provider with a record of every callback it delivered, in order.
struct AdFixture {
    // Declared before the provider, which is constructed with a reference to it and so must be
    // destroyed first.
    Log log;
    SimulatedAdSdk sdk{log};
    std::vector<std::string> events;
    std::shared_ptr<AdSdk::RewardedAd> ad;

    void load() {
        sdk.loadRewardedAd(kUnit, sdk.createRequest(),
                           [this](std::shared_ptr<AdSdk::RewardedAd> loaded, const AdSdk::Error* error) {
                               // A successful call with a null ad gets its own text, so it cannot
                               // pass for a normal load.
                               events.push_back(error ? "failed: " + sdk.describe(*error)
                                                      : (loaded ? "loaded" : "loaded null"));
                               // Assigned on failure too: a failed load leaves this null, and a
                               // later load lets go of the previous ad.
                               ad = std::move(loaded);
                           });
    }
    // Updates until the load callback, at most `limit` times; the number of updates it took.
    int updatesUntilLoaded(int limit = 10) {
        // Growth of the event list is the signal, so any event recorded meanwhile would count, not
        // just a load. If none comes within the limit the result is -1.
        const std::size_t before = events.size();
        for (int i = 1; i <= limit; ++i) {
            sdk.update();
            if (events.size() != before)
                return i;
        }
        return -1;
    }
    // Needs a loaded ad, since both calls dereference it. The closed listener is registered before
    // the show, because one added once the ad is closing is not called.
    void showWithListeners() {
        sdk.onFullScreenContentClosed(*ad, [this] { events.push_back("closed"); });
        sdk.show(*ad, [this](const AdSdk::Reward& r) {
            events.push_back("reward " + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
        });
    }
};

// A rewarded ad of some other provider.
struct ForeignAd : AdSdk::RewardedAd {};

TEST(SimulatedAdSdk, InitializeAndLoadCompleteAfterTheConfiguredFrames) {
    struct Case {
        bool fill;
        int delay;
        int updates; // update() calls until the load callback
        std::string event;
    };
    // A delay of N frames takes N + 1 updates: with delay 3, updates 1 to 3 deliver nothing and
    // the 4th calls back. Failures keep the same timing as fills.
    const Case cases[] = {
        {true, 0, 1, "loaded"},
        {true, 1, 2, "loaded"},
        {true, 3, 4, "loaded"},
        {false, 0, 1, "failed: No fill."},
        {false, 2, 3, "failed: No fill."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fill " << c.fill << ", delay " << c.delay);
        AdFixture f;
        f.sdk.configure({.fill = c.fill, .loadDelayFrames = c.delay});
        bool ready = false;
        f.sdk.initialize([&](const AdSdk::InitStatus& status) { ready = status.ready; });
        EXPECT_FALSE(ready) << "initialisation calls back from update(), never inside the call";
        f.load();
        // Even with delay 0 the result must wait for an update, so callers never see their
        // callback run inside the load call.
        EXPECT_TRUE(f.events.empty());
        EXPECT_EQ(f.updatesUntilLoaded(), c.updates);
        EXPECT_TRUE(ready);
        // Comparing the whole list also proves that the callback ran exactly once.
        EXPECT_EQ(f.events, std::vector<std::string>{c.event});
        EXPECT_EQ(f.ad != nullptr, c.fill);
        EXPECT_EQ(f.sdk.loadRequests(), std::vector<std::string>{kUnit});
        EXPECT_TRUE(f.log.contains("Ads: load requested for unit 'ca-app-pub-test'"));
    }
}

TEST(SimulatedAdSdk, AnAdCanBeShownOnceAndClosingDeliversRewardThenClosed) {
    AdFixture f;
    f.load();
    f.updatesUntilLoaded();
    ASSERT_TRUE(f.ad);
    EXPECT_TRUE(f.sdk.canShowAd(*f.ad));
    EXPECT_FALSE(f.sdk.adShowing());

    f.showWithListeners();
    EXPECT_TRUE(f.sdk.adShowing());
    EXPECT_FALSE(f.sdk.canShowAd(*f.ad)) << "a shown ad cannot be shown again";
    f.sdk.update();
    EXPECT_EQ(f.events, std::vector<std::string>{"loaded"})
        << "nothing is delivered until the viewer closes it";

    EXPECT_TRUE(f.sdk.closeShownAd());
    // With nothing configured the reward is 10 coins, and it comes before the closed event.
    EXPECT_EQ(f.events, (std::vector<std::string>{"loaded", "reward 10 coins", "closed"}));
    EXPECT_FALSE(f.sdk.adShowing());
    EXPECT_FALSE(f.sdk.canShowAd(*f.ad));

    // Shown again anyway: refused, and a second close has nothing to close.
    f.sdk.show(*f.ad, [&](const AdSdk::Reward&) { f.events.push_back("second reward"); });
    EXPECT_FALSE(f.sdk.adShowing());
    EXPECT_FALSE(f.sdk.closeShownAd());
    // Still loaded, reward and closed: neither the refused show nor the second close added an
    // event.
    EXPECT_EQ(f.events.size(), 3u);
}

TEST(SimulatedAdSdk, SettingsDecideTheRewardAndWhetherAnAdCanShow) {
    AdFixture f;
    f.sdk.configure({.rewardType = "gems", .rewardAmount = 3, .rewardBeforeClose = false});
    f.load();
    f.updatesUntilLoaded();
    f.showWithListeners();
    f.sdk.closeShownAd();
    EXPECT_EQ(f.events, (std::vector<std::string>{"loaded", "closed"})) << "closed without the reward";

    // Settings left out of the braces take their defaults, so the reward comes before closing
    // again here. This load also replaces the ad already shown.
    f.sdk.configure({.loadDelayFrames = 0, .canShow = false, .rewardType = "gems", .rewardAmount = 3});
    f.load();
    f.updatesUntilLoaded();
    EXPECT_FALSE(f.sdk.canShowAd(*f.ad));
    f.sdk.show(*f.ad, nullptr);
    EXPECT_FALSE(f.sdk.adShowing()) << "an ad that cannot show is not shown";

    // The same ad becomes showable without a new load: the setting is consulted when asked, not
    // fixed at load time, and the refused show did not use the ad up.
    f.sdk.configure({.loadDelayFrames = 0, .rewardType = "gems", .rewardAmount = 3});
    EXPECT_TRUE(f.sdk.canShowAd(*f.ad));
    f.showWithListeners();
    f.sdk.closeShownAd();
    EXPECT_EQ(f.events.back(), "closed");
    // The list is now loaded, closed, loaded, reward, closed, so the entry before the last is this
    // show's reward.
    EXPECT_EQ(f.events[f.events.size() - 2], "reward 3 gems");
}

// The usual game pattern: the closed callback drops the ad and loads the next one, and a failed
// load retries from its own callback. Each new request waits for a later update().
TEST(SimulatedAdSdk, CallbacksMayLoadAndShowAgain) {
    AdFixture f;
    f.sdk.configure({.fill = false, .loadDelayFrames = 0});
    int failures = 0;
    // A named std::function, so that the lambda can call itself from the load callback.
    std::function<void()> loadUntilFilled = [&] {
        f.sdk.loadRewardedAd(kUnit, {},
                             [&](std::shared_ptr<AdSdk::RewardedAd> loaded, const AdSdk::Error* error) {
                                 if (error) {
                                     // The second failure turns filling back on by leaving it at
                                     // its default, before the retry is made. Requests 1 and 2
                                     // fail and request 3 is filled on the third update.
                                     if (++failures == 2)
                                         f.sdk.configure({.loadDelayFrames = 0});
                                     loadUntilFilled();
                                     return;
                                 }
                                 f.ad = std::move(loaded);
                             });
    };
    loadUntilFilled();
    f.sdk.update();
    EXPECT_EQ(failures, 1) << "a load made in a callback is not delivered in the same update()";
    f.sdk.update();
    f.sdk.update();
    EXPECT_EQ(failures, 2);
    ASSERT_TRUE(f.ad);

    int closes = 0;
    f.sdk.onFullScreenContentClosed(*f.ad, [&] {
        ++closes;
        f.ad.reset(); // the ad goes while its callback runs
        loadUntilFilled();
        f.sdk.closeShownAd(); // nothing on screen any more
    });
    // Dereferencing the ad in the reward callback works only because the reward comes first; the
    // closed callback then resets the pointer.
    f.sdk.show(*f.ad, [&](const AdSdk::Reward&) {
        // The ad is closing by now: too late to subscribe.
        f.sdk.onFullScreenContentClosed(*f.ad, [&] { ++closes; });
    });
    EXPECT_TRUE(f.sdk.closeShownAd());
    // One call shows both that the late listener was not added and that the nested close did not
    // run the listeners again.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(f.ad);
    f.sdk.update();
    ASSERT_TRUE(f.ad);
    EXPECT_TRUE(f.sdk.canShowAd(*f.ad));
    f.sdk.show(*f.ad, nullptr);
    EXPECT_TRUE(f.sdk.closeShownAd());
    EXPECT_EQ(closes, 1) << "listeners of the first ad never hear of the second";
    // Two failed requests, the first filled one, and the one made by the closed callback.
    EXPECT_EQ(f.sdk.loadRequests().size(), 4u);
}

TEST(SimulatedAdSdk, OddCallsAreLoggedAndIgnored) {
    AdFixture f;
    ForeignAd foreign;
    // Before anything was loaded.
    EXPECT_FALSE(f.sdk.closeShownAd());
    EXPECT_FALSE(f.sdk.canShowAd(foreign));
    f.sdk.show(foreign, [&](const AdSdk::Reward&) { f.events.push_back("reward"); });
    f.sdk.onFullScreenContentClosed(foreign, [&] { f.events.push_back("closed"); });
    f.sdk.update();
    EXPECT_FALSE(f.sdk.adShowing());

    // An ad of another simulated provider is not this one's either.
    AdFixture other;
    other.load();
    other.updatesUntilLoaded();
    f.load();
    f.updatesUntilLoaded();
    EXPECT_FALSE(f.sdk.canShowAd(*other.ad));
    f.sdk.show(*other.ad, nullptr);
    EXPECT_FALSE(f.sdk.adShowing());

    // Empty callbacks, and a second show while one is on screen.
    std::shared_ptr<AdSdk::RewardedAd> spare;
    f.sdk.initialize(nullptr);
    f.sdk.loadRewardedAd(kUnit, {}, nullptr);
    f.sdk.loadRewardedAd(kUnit, {}, [&](std::shared_ptr<AdSdk::RewardedAd> loaded, const AdSdk::Error*) {
        spare = std::move(loaded);
    });
    // Two updates suffice for the default load delay, and the request with an empty callback must
    // not hold up the one after it.
    f.sdk.update();
    f.sdk.update();
    ASSERT_TRUE(spare);
    f.sdk.onFullScreenContentClosed(*f.ad, nullptr);
    f.sdk.show(*f.ad, nullptr);
    f.sdk.show(*spare, nullptr);
    EXPECT_TRUE(f.sdk.closeShownAd());
    EXPECT_FALSE(f.sdk.adShowing()) << "the refused show did not queue";
    EXPECT_TRUE(f.sdk.canShowAd(*spare));
    EXPECT_EQ(f.events, std::vector<std::string>{"loaded"});

    // An ad that outlives its provider.
    std::shared_ptr<AdSdk::RewardedAd> survivor;
    {
        // The inner scope destroys the provider while the shared pointer keeps its ad alive.
        // Asking about that ad, and then releasing it, must not reach into the destroyed provider.
        AdFixture gone;
        gone.load();
        gone.updatesUntilLoaded();
        survivor = gone.ad;
    }
    EXPECT_FALSE(f.sdk.canShowAd(*survivor));
    survivor.reset();

    for (const LogLine& line : f.log.lines())
        EXPECT_TRUE(line.text.starts_with("Ads: ")) << line.text;
    // Only this fixture's log is counted; the other two fixtures write to their own. The exact
    // number catches a warning that goes missing as well as one logged twice.
    EXPECT_EQ(f.log.count(LogLevel::Warning), 7u);
    EXPECT_EQ(f.log.count(LogLevel::Error), 0u);
}

TEST(SimulatedAdSdk, EngineDeliversOncePerFrameAndTakesARealProvider) {
    test::TestEngine t;
    EXPECT_EQ(&t.engine.ads(), &t.engine.simulatedAds());
    // Delay 1 means the second update delivers. With one update per frame, that is frame 2 of the
    // 3 run below.
    t.engine.simulatedAds().configure({.loadDelayFrames = 1, .rewardedAdUnitId = "unit-from-project"});
    EXPECT_EQ(t.engine.simulatedAds().rewardedAdUnitId(), "unit-from-project");
    std::int64_t loadedInFrame = 0;
    t.engine.ads().loadRewardedAd(t.engine.simulatedAds().rewardedAdUnitId(), {},
                                  [&](std::shared_ptr<AdSdk::RewardedAd>, const AdSdk::Error*) {
                                      loadedInFrame = t.engine.time().frameCount();
                                  });
    t.run(3);
    EXPECT_EQ(loadedInFrame, 2);

    // A provider of its own replaces the simulated one; a provider replaced from inside its own
    // update() lives on to the end of the frame.
    struct CountingSdk : AdSdk {
        // Points to a counter in the test, which stays readable after the engine has destroyed the
        // provider it owns.
        int* updates;
        std::function<void()> onUpdate;
        bool* destroyed = nullptr;
        explicit CountingSdk(int* updates) : updates(updates) {}
        ~CountingSdk() override {
            if (destroyed)
                *destroyed = true;
        }
        void initialize(InitCallback) override {}
        void loadRewardedAd(const std::string&, const Request&, LoadCallback) override {}
        bool canShowAd(const RewardedAd&) const override { return false; }
        void show(RewardedAd&, RewardCallback) override {}
        void onFullScreenContentClosed(RewardedAd&, ClosedCallback) override {}
        void update() override {
            ++*updates;
            if (onUpdate)
                onUpdate();
        }
    };
    int firstUpdates = 0;
    int secondUpdates = 0;
    t.engine.setAdSdk(std::make_unique<CountingSdk>(&firstUpdates));
    t.run(2);
    EXPECT_EQ(firstUpdates, 2);
    EXPECT_NE(&t.engine.ads(), &t.engine.simulatedAds());
    auto second = std::make_unique<CountingSdk>(&secondUpdates);
    bool secondGone = false;
    bool goneDuringItsUpdate = false;
    second->destroyed = &secondGone;
    // The provider removes itself while its own update() is still running this function, so
    // destroying it at once would pull the function away mid-call. The flag is copied right after
    // the swap to show it was still alive then.
    second->onUpdate = [&] {
        t.engine.setAdSdk(nullptr);
        goneDuringItsUpdate = secondGone;
    };
    t.engine.setAdSdk(std::move(second));
    t.run(1);
    EXPECT_FALSE(goneDuringItsUpdate);
    EXPECT_TRUE(secondGone);
    // Setting a null provider brings the simulated one back.
    EXPECT_EQ(&t.engine.ads(), &t.engine.simulatedAds());
    // Still 2 after a third frame: a replaced provider gets no more updates.
    EXPECT_EQ(firstUpdates, 2);
    EXPECT_EQ(secondUpdates, 1);
}

} // namespace
} // namespace lantern
