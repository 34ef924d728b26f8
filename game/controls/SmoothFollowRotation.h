#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Lets this object's world rotation trail another object's: after the frame ticks it moves toward
// the followed rotation by the fraction frame time x smoothSpeed (normalised linear interpolation,
// clamped to 1, so a large step snaps). Nothing happens without parentTransform.
class SmoothFollowRotation : public Component {
public:
    Ref<GameObject> parentTransform; // whose world rotation is followed
    float smoothSpeed = 5.0f;        // easing rate per second

    void onAfterFrame(float dt) override;

    static void reflect(TypeBuilder<SmoothFollowRotation>& t) {
        t.describe("Lets this object's world rotation trail another object's, eased after the frame ticks.");
        t.field("parentTransform", &SmoothFollowRotation::parentTransform,
                "the object whose rotation is followed")
            .field("smoothSpeed", &SmoothFollowRotation::smoothSpeed, "easing rate per second");
    }
};

} // namespace lantern
