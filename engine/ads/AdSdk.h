#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lantern {

// The advertising SDK as the game uses it: exactly these operations. A real network SDK plugs in
// behind this interface (Engine::setAdSdk); none is linked here. The embedded default is the
// simulated provider (SimulatedAdSdk), configured by the project. Callbacks arrive on the main
// thread between frames (from the engine's call of update()).
class AdSdk {
public:
    struct InitStatus {
        bool ready = true;
    };
    struct Request {}; // a default request: no keywords, extras or targeting
    struct Error {
        std::string message;
    };
    struct Reward {
        std::string type;
        double amount = 0.0;
    };
    // A loaded rewarded ad; opaque to the game.
    class RewardedAd {
    public:
        virtual ~RewardedAd() = default;
        // What a dump shows of it; a provider that knows more (its unit, whether it was shown)
        // says so.
        virtual std::string describe() const { return "\"loaded\""; }
    };

    using InitCallback = std::function<void(const InitStatus&)>;
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const Error* error)>;
    using RewardCallback = std::function<void(const Reward&)>;
    using ClosedCallback = std::function<void()>;

    virtual ~AdSdk() = default;

    virtual void initialize(InitCallback done) = 0;
    virtual Request createRequest() { return {}; }
    // The callback is called once per load: the ad and no error on success.
    virtual void loadRewardedAd(const std::string& adUnitId, const Request& request, LoadCallback done) = 0;
    virtual bool canShowAd(const RewardedAd& ad) const = 0;
    virtual void show(RewardedAd& ad, RewardCallback earned) = 0;
    virtual void onFullScreenContentClosed(RewardedAd& ad, ClosedCallback closed) = 0;
    virtual std::string describe(const Error& error) const { return error.message; }

    // Delivers what is due (the engine calls it once per frame).
    virtual void update() {}
};

} // namespace lantern
