#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// A diagnostic: writes the left stick's direction (the axes "LeftAnalogHorizontal" and
// "LeftAnalogVertical", normalised) to the log every frame. One line a frame: for diagnostic
// builds only.
class SwipeJoystick : public Component {
public:
    static void reflect(TypeBuilder<SwipeJoystick>& t) {
        t.describe("A diagnostic: logs the left stick's normalised direction every frame.");
    }

    void onFrame(float dt) override;
};

} // namespace lantern
