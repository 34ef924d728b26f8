#include "engine/ads/SimulatedAdSdk.h"

#include "engine/core/Log.h"
#include "engine/core/Value.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace lantern {

struct SimulatedAdSdk::Impl {
    struct PendingLoad {
        std::string adUnitId;
        int framesLeft = 0; // update() calls still to pass before the callback
        AdLoadOutcome outcome;
        LoadCallback done;
    };
    struct ClosedListener {
        int adId = 0;
        ClosedCallback closed;
    };

    // Drops what waits on an ad the game let go of, unless it is on screen: the viewer still
    // closes that one and its listeners still hear of it.
    void forget(int adId) {
        if (adId != shownAdId)
            std::erase_if(closedListeners, [adId](const ClosedListener& l) { return l.adId == adId; });
    }

    std::vector<InitCallback> inits;
    std::vector<PendingLoad> loads;
    std::vector<ClosedListener> closedListeners;
    int nextAdId = 1;
    int shownAdId = 0; // 0: no ad on screen
    RewardCallback shownReward;
    bool updating = false;
};

namespace {

// A loaded ad. The owner is held weakly so that an ad outliving its provider, or handed to
// another provider, is told apart without reaching freed state.
struct SimulatedAd final : AdSdk::RewardedAd {
    SimulatedAd(int id, std::string adUnitId, std::weak_ptr<SimulatedAdSdk::Impl> owner)
        : id(id), adUnitId(std::move(adUnitId)), owner(std::move(owner)) {}
    ~SimulatedAd() override {
        if (auto impl = owner.lock())
            impl->forget(id);
    }
    SimulatedAd(const SimulatedAd&) = delete;
    SimulatedAd& operator=(const SimulatedAd&) = delete;

    std::string describe() const override {
        return fmt::format("{{id: {}, adUnitId: {}, shown: {}}}", id, Value(adUnitId).toText(), shown);
    }

    int id;
    std::string adUnitId;
    std::weak_ptr<SimulatedAdSdk::Impl> owner;
    bool shown = false; // an ad is shown once
};

// Clears the re-entry flag however update() leaves.
struct UpdatingScope {
    explicit UpdatingScope(bool& flag) : flag(flag) { flag = true; }
    ~UpdatingScope() { flag = false; }
    UpdatingScope(const UpdatingScope&) = delete;
    UpdatingScope& operator=(const UpdatingScope&) = delete;
    bool& flag;
};

} // namespace

SimulatedAdSdk::Impl& SimulatedAdSdk::impl() {
    if (!impl_)
        impl_ = std::make_shared<Impl>();
    return *impl_;
}

// The ad as one of ours, or null for an ad of another provider (or of another instance).
static SimulatedAd* ownAd(const std::shared_ptr<SimulatedAdSdk::Impl>& impl, const AdSdk::RewardedAd& ad) {
    auto* simulated = dynamic_cast<const SimulatedAd*>(&ad);
    if (!simulated || !impl || simulated->owner.lock() != impl)
        return nullptr;
    return const_cast<SimulatedAd*>(simulated);
}

void SimulatedAdSdk::initialize(InitCallback done) {
    log_->info("Ads: initialize requested");
    impl().inits.push_back(std::move(done));
}

void SimulatedAdSdk::loadRewardedAd(const std::string& adUnitId, const Request&, LoadCallback done) {
    if (adUnitId.empty())
        log_->warning(
            "Ads: load requested with no ad unit id (the manifest's ads.rewardedAdUnitId is empty)");
    else
        log_->info("Ads: load requested for unit '{}'", adUnitId);
    loads_.push_back(adUnitId);
    AdLoadOutcome outcome;
    if (outcomesUsed_ < settings_.loads.size())
        outcome = settings_.loads[outcomesUsed_++];
    else if (!settings_.fill)
        outcome = {AdLoadOutcome::Kind::Error, "No fill."};
    impl().loads.push_back({adUnitId, std::max(0, settings_.loadDelayFrames), outcome, std::move(done)});
}

bool SimulatedAdSdk::canShowAd(const RewardedAd& ad) const {
    const SimulatedAd* own = ownAd(impl_, ad);
    if (!own) {
        log_->warning("Ads: can show asked for an ad this provider did not load: no");
        return false;
    }
    const bool answer = settings_.canShow && !own->shown;
    log_->info("Ads: can show ad #{}: {}{}", own->id, answer ? "yes" : "no",
               own->shown ? " (already shown)" : (answer ? "" : " (canShow is false)"));
    return answer;
}

void SimulatedAdSdk::show(RewardedAd& ad, RewardCallback earned) {
    SimulatedAd* own = ownAd(impl_, ad);
    if (!own) {
        log_->warning("Ads: show ignored: the ad was not loaded by this provider");
        return;
    }
    if (own->shown) {
        log_->warning("Ads: show ignored: ad #{} was already shown", own->id);
        return;
    }
    if (impl_->shownAdId != 0) {
        log_->warning("Ads: show ignored: ad #{} is on screen", impl_->shownAdId);
        return;
    }
    if (!settings_.canShow) {
        log_->warning("Ads: show ignored: ad #{} cannot be shown (canShow is false)", own->id);
        return;
    }
    log_->info("Ads: showing ad #{}", own->id);
    own->shown = true;
    impl_->shownAdId = own->id;
    impl_->shownReward = std::move(earned);
}

void SimulatedAdSdk::onFullScreenContentClosed(RewardedAd& ad, ClosedCallback closed) {
    SimulatedAd* own = ownAd(impl_, ad);
    if (!own) {
        log_->warning("Ads: closed callback ignored: the ad was not loaded by this provider");
        return;
    }
    if (own->shown && impl_->shownAdId != own->id) {
        log_->warning("Ads: closed callback ignored: ad #{} was already closed", own->id);
        return;
    }
    log_->info("Ads: closed callback set for ad #{}", own->id);
    impl_->closedListeners.push_back({own->id, std::move(closed)});
}

bool SimulatedAdSdk::adShowing() const {
    return impl_ && impl_->shownAdId != 0;
}

bool SimulatedAdSdk::closeShownAd() {
    if (!adShowing()) {
        log_->info("Ads: close requested with no ad on screen");
        return false;
    }
    // Held here so that the state outlives anything a callback does to this provider's ads.
    std::shared_ptr<Impl> impl = impl_;
    const int adId = std::exchange(impl->shownAdId, 0);
    RewardCallback reward = std::move(impl->shownReward);
    impl->shownReward = nullptr;
    // Taken out before any call: callbacks may load, show and subscribe again.
    std::vector<Impl::ClosedListener> listeners;
    auto mine = std::stable_partition(impl->closedListeners.begin(), impl->closedListeners.end(),
                                      [adId](const Impl::ClosedListener& l) { return l.adId != adId; });
    std::move(mine, impl->closedListeners.end(), std::back_inserter(listeners));
    impl->closedListeners.erase(mine, impl->closedListeners.end());

    if (settings_.rewardBeforeClose) {
        log_->info("Ads: reward earned for ad #{}: {} {}", adId, settings_.rewardAmount,
                   settings_.rewardType);
        if (reward)
            reward(Reward{settings_.rewardType, settings_.rewardAmount});
    }
    log_->info("Ads: ad #{} closed", adId);
    for (auto& listener : listeners)
        if (listener.closed)
            listener.closed();
    return true;
}

void SimulatedAdSdk::update() {
    // A nested call from inside a callback leaves its work to the next frame.
    if (!impl_ || impl_->updating)
        return;
    std::shared_ptr<Impl> impl = impl_;
    UpdatingScope scope(impl->updating);

    // What a callback asks for waits for the next update(): only the entries present now are due.
    std::vector<InitCallback> inits = std::exchange(impl->inits, {});
    std::vector<Impl::PendingLoad> due;
    std::vector<Impl::PendingLoad> waiting;
    for (auto& load : impl->loads) {
        if (load.framesLeft == 0) {
            due.push_back(std::move(load));
        } else {
            --load.framesLeft;
            waiting.push_back(std::move(load));
        }
    }
    impl->loads = std::move(waiting);

    for (auto& done : inits) {
        log_->info("Ads: initialized");
        if (done)
            done(InitStatus{});
    }
    for (auto& load : due) {
        switch (load.outcome.kind) {
        case AdLoadOutcome::Kind::Fill: {
            const int id = impl->nextAdId++;
            log_->info("Ads: ad #{} loaded for unit '{}'", id, load.adUnitId);
            auto ad = std::make_shared<SimulatedAd>(id, load.adUnitId, impl);
            if (load.done)
                load.done(std::move(ad), nullptr);
            break;
        }
        case AdLoadOutcome::Kind::Error: {
            const Error error{load.outcome.description};
            log_->info("Ads: load failed for unit '{}': {}", load.adUnitId, error.message);
            if (load.done)
                load.done(nullptr, &error);
            break;
        }
        case AdLoadOutcome::Kind::NoAd:
            log_->info("Ads: load for unit '{}' gave no ad and no error", load.adUnitId);
            if (load.done)
                load.done(nullptr, nullptr);
            break;
        }
    }
}

} // namespace lantern
