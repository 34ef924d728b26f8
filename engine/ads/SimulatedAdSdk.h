#pragma once

#include "engine/ads/AdSdk.h"

#include <string>
#include <vector>

namespace lantern {

class Log;

// What one load of the simulated provider gives the game.
struct AdLoadOutcome {
    enum class Kind {
        Fill,  // the ad, no error
        Error, // no ad, an error described by `description` ("No fill." for a plain no fill)
        NoAd,  // no ad and no error object
    };
    Kind kind = Kind::Fill;
    std::string description;
    friend bool operator==(const AdLoadOutcome&, const AdLoadOutcome&) = default;
};

// How the simulated provider behaves: the manifest's "ads" member.
struct SimulatedAdSettings {
    bool fill = true; // loads succeed; false: each load fails with "No fill."
    // The outcomes of the first loads, in the order they are asked for; the loads after them
    // follow `fill`. So a run can play every branch: a fill, a no fill, a failure with no error
    // object, a later load failing after a first success.
    std::vector<AdLoadOutcome> loads{};
    int loadDelayFrames = 1; // frames from a load request to its callback
    bool canShow = true;     // what canShowAd answers for a loaded ad
    std::string rewardType = "coins";
    double rewardAmount = 10.0;
    bool rewardBeforeClose = true;     // the viewer earns the reward (when the ad is closed)
    std::string rewardedAdUnitId = ""; // passed unchanged to every load by the game
};

// The embedded advertising provider: no network. A load completes after loadDelayFrames calls of
// update(); a shown ad stays on screen until closeShownAd() (the input script's `close-ad`), which
// delivers the reward (if earned) and then the closed notification. Every call is logged at info
// level ("Ads: ..."), so runs show what the game asked for.
class SimulatedAdSdk : public AdSdk {
public:
    explicit SimulatedAdSdk(Log& log) : log_(&log) {}

    void configure(const SimulatedAdSettings& settings) {
        settings_ = settings;
        outcomesUsed_ = 0;
    }
    const SimulatedAdSettings& settings() const { return settings_; }
    // The project's rewarded ad unit, which the game passes unchanged to every load (whichever
    // provider serves them).
    const std::string& rewardedAdUnitId() const { return settings_.rewardedAdUnitId; }

    void initialize(InitCallback done) override;
    void loadRewardedAd(const std::string& adUnitId, const Request& request, LoadCallback done) override;
    bool canShowAd(const RewardedAd& ad) const override;
    void show(RewardedAd& ad, RewardCallback earned) override;
    void onFullScreenContentClosed(RewardedAd& ad, ClosedCallback closed) override;
    void update() override;

    // The viewer closes the ad on screen; false when none is shown.
    bool closeShownAd();
    bool adShowing() const;
    // The ad unit identifiers of every load so far, in order.
    const std::vector<std::string>& loadRequests() const { return loads_; }

    struct Impl;

private:
    Impl& impl(); // made on first use

    Log* log_;
    SimulatedAdSettings settings_;
    std::vector<std::string> loads_;
    std::size_t outcomesUsed_ = 0; // of settings_.loads
    std::shared_ptr<Impl> impl_;
};

} // namespace lantern
