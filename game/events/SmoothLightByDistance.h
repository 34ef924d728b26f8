#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/render/Light.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// A light (on this object) that is off at the start, fades in while the player (the object
// tagged "Player" at the first frame) is within activationDistance and fades out and switches
// off once the player is farther. The fade is an exponential approach of the intensity towards
// the light's scene intensity or 0.
class SmoothLightByDistance : public Component {
public:
    float activationDistance = 5.0f;  // world units; on at this distance or nearer
    float fadeSpeed = 2.0f;           // blend rate, per second of game time
    float intensityThreshold = 0.01f; // a fading light at or below this intensity switches off

    void onFirstFrame() override;
    void onFrame(float dt) override;

    static void reflect(TypeBuilder<SmoothLightByDistance>& t) {
        t.describe("A light that fades in while the player is near and out when far.");
        t.needsTag("Player").needsComponent("Light");
        using S = SmoothLightByDistance;
        t.field("activationDistance", &S::activationDistance, "distance at which it turns on, world units")
            .field("fadeSpeed", &S::fadeSpeed, "blend rate per second of game time")
            .field("intensityThreshold", &S::intensityThreshold,
                   "a fading light at or below this switches off");
        t.state("player", &SmoothLightByDistance::player,
                "the object tagged \"Player\", found on the first frame")
            .state("pointLight", &SmoothLightByDistance::pointLight, "the light on this object")
            .state("targetIntensity", &SmoothLightByDistance::targetIntensity,
                   "the intensity being faded towards")
            .state("originalIntensity", &SmoothLightByDistance::originalIntensity,
                   "the light's intensity as the scene set it, read on the first frame");
    }

private:
    // The share of the remaining way to targetIntensity covered this frame, 0..1.
    float blend(float dt);

    Ref<GameObject> player;
    Ref<Light> pointLight;
    float targetIntensity = 0.0f;
    float originalIntensity = 0.0f; // the light's scene intensity
    ReportOnce reported_;
};

} // namespace lantern
