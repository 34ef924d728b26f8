#include "game/events/CameraShakeEffect.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace lantern {

void CameraShakeEffect::onCreated() {
    if (!Instance)
        Instance = Ref<CameraShakeEffect>(this);
}

void CameraShakeEffect::StartShake(float duration, float strength) {
    if (!std::isfinite(strength)) {
        // An infinite or NaN offset would leave the camera nowhere for good.
        reportProblemOnce(*this, reported_, "strength", Outcome::Fallback,
                          "shake strength {} is not a finite number; jittering by 0", strength);
        strength = 0.0f;
    }
    startRoutine(Shake(duration, strength), "Shake");
}

Routine CameraShakeEffect::Shake(float duration, float strength) {
    originalPosition = transform().localPosition();
    float elapsed = 0.0f;
    // A NaN duration fails the test at once: the position is only restored.
    while (elapsed < duration) {
        Random& random = engine().random();
        const float rx = random.range(-1.0f, 1.0f); // x first, then y: the order of the draws counts
        const float ry = random.range(-1.0f, 1.0f);
        transform().setLocalPosition(
            Vec3(originalPosition.x + rx * strength, originalPosition.y + ry * strength, originalPosition.z));
        // Scaled time: while the game is paused the jitter goes on without nearing its end.
        elapsed += engine().time().deltaTime();
        co_await nextFrame();
    }
    transform().setLocalPosition(originalPosition);
}

} // namespace lantern
