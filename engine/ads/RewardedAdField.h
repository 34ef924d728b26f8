#pragma once

// A loaded rewarded ad as run-time state: dumps show what the provider says of it, or null
// before the first successful load.

#include "engine/ads/AdSdk.h"
#include "engine/scene/FieldCodec.h"

namespace lantern {

template <> struct FieldCodec<std::shared_ptr<AdSdk::RewardedAd>> {
    static std::string_view name() { return "rewarded ad"; }
    static std::string format(const std::shared_ptr<AdSdk::RewardedAd>& ad) {
        return ad ? ad->describe() : "null";
    }
};

} // namespace lantern
