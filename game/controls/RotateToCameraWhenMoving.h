#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Turns a character to the camera's horizontal heading while it moves. Moving means travelling
// more than movementThreshold in the horizontal plane since the previous frame (rising and
// falling do not count); the threshold is per frame, so the speed it stands for scales with the
// frame rate. The turn is a pure yaw by the fraction rotationSpeed x frame time (clamped to 1).
// A camera looking straight up or down has no heading: the character keeps its rotation.
class RotateToCameraWhenMoving : public Component {
public:
    Ref<GameObject> cameraTransform; // the camera whose heading is taken
    float rotationSpeed = 10.0f;     // fraction of the remaining turn per second
    float movementThreshold = 0.01f; // world units per frame, horizontal

    void onFirstFrame() override;
    void onFrame(float dt) override;

    static void reflect(TypeBuilder<RotateToCameraWhenMoving>& t) {
        t.describe("Turns a character to the camera's heading while it moves horizontally.");
        using F = RotateToCameraWhenMoving;
        t.field("cameraTransform", &F::cameraTransform, "the camera whose heading is taken")
            .field("rotationSpeed", &F::rotationSpeed, "fraction of the remaining turn per second")
            .field("movementThreshold", &F::movementThreshold,
                   "horizontal travel per frame that counts as moving, world units");
        t.state("lastPosition", &RotateToCameraWhenMoving::lastPosition,
                "the object's position at the end of the previous frame, world units");
    }

private:
    Vec3 lastPosition{0.0f}; // the object's position at the end of the previous frame
};

} // namespace lantern
