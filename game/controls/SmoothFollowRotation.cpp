#include "game/controls/SmoothFollowRotation.h"

#include "engine/core/Math.h"
#include "engine/scene/Transform.h"

namespace lantern {

void SmoothFollowRotation::onAfterFrame(float dt) {
    GameObject* followed = parentTransform.get();
    if (!followed)
        return;
    // The fraction is clamped to [0, 1]: a step of frame time x smoothSpeed >= 1 lands on it.
    Transform& self = transform();
    self.setRotation(nlerpClamped(self.rotation(), followed->transform().rotation(), dt * smoothSpeed));
}

} // namespace lantern
