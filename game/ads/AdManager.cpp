#include "game/ads/AdManager.h"

#include "engine/ads/AdSdk.h"
#include "engine/runtime/Engine.h"

namespace lantern {

void AdManager::onFirstFrame() {
    // The status is of no use to the game: a failed start shows up as failed loads.
    engine().ads().initialize([](const AdSdk::InitStatus&) {});
}

} // namespace lantern
