#pragma once

#include "engine/ads/SimulatedAdSdk.h"
#include "engine/core/Problem.h"
#include "engine/core/Value.h"

#include <optional>

namespace lantern {

// Reads the manifest's "ads" member: how the simulated ad provider behaves and the rewarded ad
// unit the game loads. Every member is optional but rewardedAdUnitId. Problems are reported as
// "ads.loadDelayFrames: expected a whole number of frames 0..100000, got -1"; a bad member keeps
// its default. nullopt when the value is not an object at all.
std::optional<SimulatedAdSettings> readAdSettings(const Value& value, FileProblems& problems);

} // namespace lantern
