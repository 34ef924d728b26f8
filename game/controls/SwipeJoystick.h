#pragma once

#include "engine/scene/Component.h"

namespace lantern {

// A diagnostic: writes the left stick's direction (the axes "LeftAnalogHorizontal" and
// "LeftAnalogVertical", normalised) to the log every frame. One line a frame: for diagnostic
// builds only.
class SwipeJoystick : public Component {
public:
    void onFrame(float dt) override;
};

} // namespace lantern
