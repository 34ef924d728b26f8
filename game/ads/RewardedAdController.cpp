/*
 * Runs a cycle of load, show, close and reload around one kept ad. The first frame starts a load,
 * whose callback stores the ad and hooks its closing; that hook starts the next load, so the cycle
 * turns by itself until a load fails. The steps share rewardedAd_, which only a successful load
 * replaces.
 */
#include "game/ads/RewardedAdController.h"

#include "engine/ads/AdSdk.h"
#include "engine/ads/SimulatedAdSdk.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"

#include <string>
#include <utility>

namespace lantern {

void RewardedAdController::onFirstFrame() {
    LoadRewardedAd();
}

void RewardedAdController::LoadRewardedAd() {
    AdSdk& sdk = engine().ads();
    const AdSdk::Request request = sdk.createRequest();
    sdk.loadRewardedAd(engine().simulatedAds().rewardedAdUnitId(), request,
                       [self = Ref<RewardedAdController>(this)](std::shared_ptr<AdSdk::RewardedAd> ad,
                                                                const AdSdk::Error* error) {
                           if (RewardedAdController* controller = self.get())
                               controller->onLoaded(std::move(ad), error);
                       });
}

void RewardedAdController::onLoaded(std::shared_ptr<AdSdk::RewardedAd> ad, const AdSdk::Error* error) {
    AdSdk& sdk = engine().ads();
    // An ad that arrives together with an error is dropped as well; a null ad without an error
    // logs an empty reason.
    if (!ad || error) {
        // The kept ad, if any, stays; retrying is left to whoever calls LoadRewardedAd again.
        log().error("Rewarded ad failed to load: " + (error ? sdk.describe(*error) : std::string()));
        return;
    }
    rewardedAd_ = std::move(ad);
    sdk.onFullScreenContentClosed(*rewardedAd_, [self = Ref<RewardedAdController>(this)] {
        if (RewardedAdController* controller = self.get())
            controller->onClosed();
    });
    log().info("Rewarded ad loaded successfully.");
}

void RewardedAdController::ShowRewardedAd() {
    AdSdk& sdk = engine().ads();
    // The null test comes first because canShowAd is given the dereferenced pointer.
    if (!rewardedAd_ || !sdk.canShowAd(*rewardedAd_)) {
        log().warning("Rewarded ad not ready.");
        return;
    }
    // The log line is the reward's only effect; nothing else in the game hears of it.
    sdk.show(*rewardedAd_, [self = Ref<RewardedAdController>(this)](const AdSdk::Reward& reward) {
        if (RewardedAdController* controller = self.get())
            controller->log().info("Reward received! Type: {}, Amount: {}", reward.type, reward.amount);
    });
}

// The closed ad stays in rewardedAd_ until the reload succeeds, so canShowAd decides about a show
// request made in between.
void RewardedAdController::onClosed() {
    log().info("Ad closed. Reloading...");
    LoadRewardedAd();
}

} // namespace lantern
