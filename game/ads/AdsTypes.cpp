/*
 * Enters the advertising behaviours in the registry, each under a string equal to its class name.
 */
#include "game/GameTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/ads/AdManager.h"
#include "game/ads/RewardedAdController.h"

namespace lantern {

void registerAdsTypes(TypeRegistry& types) {
    types.add<AdManager>("AdManager");
    types.add<RewardedAdController>("RewardedAdController");
}

} // namespace lantern
