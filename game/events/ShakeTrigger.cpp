#include "game/events/ShakeTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/events/CameraShakeEffect.h"

namespace lantern {

void ShakeTrigger::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player"))
        return;
    // No shaker in the scene (or it is gone): the entry shakes nothing.
    if (CameraShakeEffect* shaker = CameraShakeEffect::Instance.get())
        shaker->StartShake(shakeDuration, shakeStrength);
}

} // namespace lantern
