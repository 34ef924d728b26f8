#pragma once

#include "engine/core/Math.h"
#include "engine/core/ReportOnce.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// A plain jitter for scripted moments: for a given time of game time it moves its object every
// frame to a random offset in a square around its rest position (local X and Y, Z untouched),
// then puts it back. Meant for a child of the camera rig. Any number of jitters may run at once;
// they share the rest position, which the latest one to start records.
class CameraShakeEffect : public Component {
public:
    // The shared instance: the first one created; empty once it is destroyed, and then the next
    // one created takes its place.
    inline static Ref<CameraShakeEffect> Instance;

    void onCreated() override;

    // duration in seconds of game time, strength in local units (half the side of the square).
    void StartShake(float duration, float strength);

    static void reflect(TypeBuilder<CameraShakeEffect>& t) {
        t.describe("A plain jitter for scripted moments: for a time it moves its object to random offsets "
                   "around its rest position.");
        t.state("Instance", &CameraShakeEffect::Instance,
                "class-wide: the shared instance, the first one created")
            .state("originalPosition", &CameraShakeEffect::originalPosition,
                   "local position when the latest shake started");
    }

private:
    Routine Shake(float duration, float strength);

    Vec3 originalPosition{0.0f}; // local position when the latest jitter started
    ReportOnce reported_;
};

} // namespace lantern
