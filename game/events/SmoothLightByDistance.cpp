/*
 * Fades a light by the player's distance. The first frame stores the light's intensity as the goal
 * for fading in and switches it off; each later frame picks that goal or 0 and moves the intensity
 * part of the way there. Without a player or a light, the frames do nothing.
 */
#include "game/events/SmoothLightByDistance.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace lantern {

void SmoothLightByDistance::onFirstFrame() {
    player = Ref<GameObject>(engine().world().findWithTag("Player"));
    Light* light = gameObject().getComponent<Light>();
    pointLight = Ref<Light>(light);
    if (!light) {
        log().warning("No Light component found on this GameObject.");
        return;
    }
    originalIntensity = light->intensity;
    if (!std::isfinite(originalIntensity)) {
        reportProblem(*this, Outcome::Fallback,
                      "the light's intensity is not a finite number; it fades towards 1 instead");
        originalIntensity = 1.0f;
    }
    light->intensity = 0.0f;
    light->setEnabled(false);
}

void SmoothLightByDistance::onFrame(float dt) {
    GameObject* target = player.get();
    Light* light = pointLight.get();
    if (!target || !light)
        return;
    // NaN (a broken position) compares false: the light is wanted off.
    const float distance = glm::distance(transform().position(), target->transform().position());
    const bool near = distance <= activationDistance;
    if (near) {
        targetIntensity = originalIntensity;
        if (!light->enabled())
            light->setEnabled(true);
    } else {
        targetIntensity = 0.0f;
    }
    // At fadeSpeed 2 and dt 0.05 the blend is 0.1, so a goal of 1 gives 0, 0.1, 0.19.
    light->intensity += (targetIntensity - light->intensity) * blend(dt);
    // Shrinking by a share of what is left may never reach 0 exactly, so the threshold ends the
    // fade.
    if (!near && light->intensity <= intensityThreshold) {
        light->intensity = 0.0f;
        light->setEnabled(false);
    }
}

float SmoothLightByDistance::blend(float dt) {
    if (dt <= 0.0f)
        return 0.0f; // paused
    if (std::isnan(fadeSpeed)) {
        reportFieldOnce(*this, reported_, Outcome::Fallback, "fadeSpeed",
                        "is not a number; the light switches without fading");
        return 1.0f;
    }
    reported_.clear("fadeSpeed");
    // A share above 1 would overshoot the goal on a long frame; a negative fadeSpeed gives 0 and
    // holds the intensity.
    return std::clamp(fadeSpeed * dt, 0.0f, 1.0f);
}

} // namespace lantern
