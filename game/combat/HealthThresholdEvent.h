#pragma once

#include "engine/scene/EventHook.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// One of an enemy's health thresholds: the hook fires once in the enemy's life, on the first hit
// that leaves health at or below healthThreshold.
struct HealthThresholdEvent {
    static constexpr const char* kRecordName = "HealthThresholdEvent";

    float healthThreshold = 0.0f;
    EventHook<> onThresholdReached;

    static void reflect(RecordBuilder<HealthThresholdEvent>& r) {
        r.field("healthThreshold", &HealthThresholdEvent::healthThreshold,
                "hit points; fires once when health falls to or below it")
            .field("onThresholdReached", &HealthThresholdEvent::onThresholdReached,
                   "runs when the threshold is crossed");
    }
};

} // namespace lantern
