#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// A trigger volume that jitters the camera when the player walks in: every entry of a collider
// tagged "Player" starts one more jitter on the shared CameraShakeEffect, if there is one.
class ShakeTrigger : public Component {
public:
    float shakeDuration = 0.5f; // seconds of game time
    float shakeStrength = 0.2f; // local units

    void onTriggerEnter(Collider& other) override;

    static void reflect(TypeBuilder<ShakeTrigger>& t) {
        t.describe("A trigger volume that jitters the camera when a \"Player\" collider enters.");
        t.needsTag("Player").needsEnteringBody();
        t.field("shakeDuration", &ShakeTrigger::shakeDuration, "seconds of game time")
            .field("shakeStrength", &ShakeTrigger::shakeStrength, "largest offset, local units");
    }
};

} // namespace lantern
