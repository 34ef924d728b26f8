#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Deactivates its own object countdownTime seconds of game time after its first frame (effects
// and hit boxes that a skill switches on). Once per lifetime: activating the object again does
// not start another countdown.
class DisableAfterCountdown : public Component {
public:
    // Time in seconds before this object is deactivated.
    float countdownTime = 5.0f;

    void onFirstFrame() override;

    static void reflect(TypeBuilder<DisableAfterCountdown>& t) {
        t.describe("Deactivates its object countdownTime seconds of game time after its first frame, once.");
        t.field("countdownTime", &DisableAfterCountdown::countdownTime, "seconds of game time")
            .operation("DisableObject", &DisableAfterCountdown::DisableObject, "deactivates the object now");
    }

private:
    // Reached by name through the delayed call.
    void DisableObject();
};

} // namespace lantern
