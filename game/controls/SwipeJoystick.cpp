#include "game/controls/SwipeJoystick.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"

namespace lantern {

void SwipeJoystick::onFrame(float /*dt*/) {
    const Input& input = engine().input();
    const Vec2 stick(input.getAxis("LeftAnalogHorizontal"), input.getAxis("LeftAnalogVertical"));
    const float length = glm::length(stick);
    // A stick at rest (or nearly) has no direction.
    const Vec2 direction = length > 0.00001f ? stick / length : Vec2(0.0f);
    log().info("Left Analog Stick Input: ({:.2f}, {:.2f})", direction.x, direction.y);
}

} // namespace lantern
