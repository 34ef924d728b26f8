/*
 * A large enough horizontal step from the stored position turns the object part of the way to the
 * camera's heading.
 */
#include "game/controls/RotateToCameraWhenMoving.h"

#include "engine/scene/Transform.h"

namespace lantern {

void RotateToCameraWhenMoving::onFirstFrame() {
    lastPosition = transform().position();
}

void RotateToCameraWhenMoving::onFrame(float dt) {
    Transform& self = transform();
    const Vec3 position = self.position();
    const float moved = glm::length(Vec2(position.x - lastPosition.x, position.z - lastPosition.z));
    // At the default threshold and 60 frames per second, this takes more than 0.01 x 60 = 0.6
    // units per second.
    if (moved > movementThreshold) {
        if (GameObject* camera = cameraTransform.get()) {
            Vec3 heading = camera->transform().forward();
            heading.y = 0.0f;
            const float length = glm::length(heading);
            heading = length > 0.00001f ? heading / length : Vec3(0.0f);
            // A zero heading keeps the rotation; at frame time 0 (paused) the fraction is 0.
            self.setRotation(turnToward(self.rotation(), heading, rotationSpeed * dt));
        }
    }
    // Stored even when no turn happened, so slow steps do not add up past the threshold.
    lastPosition = position;
}

} // namespace lantern
