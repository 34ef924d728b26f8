#pragma once

#include "engine/ads/AdSdk.h"
#include "engine/ads/RewardedAdField.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

#include <memory>

namespace lantern {

// Keeps one rewarded ad loaded, shows it on request (a UI button), logs the reward the viewer
// earned and loads the next ad once the shown one is closed. A failed load is logged and not
// retried; the previous ad, if any, stays. The ad unit is the project's, passed on unchanged.
//
// The SDK calls back later, possibly after this controller is gone: its callbacks hold a Ref and
// do nothing once the controller is destroyed.
class RewardedAdController : public Component {
public:
    void onFirstFrame() override;

    // Starts a load; each success replaces the kept ad. Nothing stops a second load meanwhile.
    void LoadRewardedAd();
    // Shows the kept ad when the SDK says it can be shown; otherwise warns.
    void ShowRewardedAd();

    // The most recently loaded ad; null before the first successful load.
    const std::shared_ptr<AdSdk::RewardedAd>& rewardedAd() const { return rewardedAd_; }

    static void reflect(TypeBuilder<RewardedAdController>& t) {
        t.describe("Keeps one rewarded ad loaded, shows it on request, logs the reward and loads the next "
                   "one after a close.");
        t.operation("LoadRewardedAd", &RewardedAdController::LoadRewardedAd, "starts loading an ad")
            .operation("ShowRewardedAd", &RewardedAdController::ShowRewardedAd,
                       "shows the loaded ad, or warns");
        t.state("rewardedAd", &RewardedAdController::rewardedAd,
                "the ad loaded last; null before the first successful load");
    }

private:
    void onLoaded(std::shared_ptr<AdSdk::RewardedAd> ad, const AdSdk::Error* error);
    void onClosed();

    std::shared_ptr<AdSdk::RewardedAd> rewardedAd_;
};

} // namespace lantern
