#include "game/controls/touchCam.h"

#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Transform.h"

namespace lantern {

void touchCam::onFirstFrame() {
    // The angles start from zero, so the view does too, whatever the scene gave it.
    transform().setRotation(identityRotation());
}

void touchCam::onFrame(float /*dt*/) {
    const Input& input = engine().input();
    if (input.touchCount() == 0)
        return;
    const Touch& touch = input.touches()[0];
    if (touch.phase == TouchPhase::Began) {
        firstpoint = Vec3(touch.position, 0.0f);
        xAngTemp = xAngle;
        yAngTemp = yAngle;
        return;
    }
    if (touch.phase != TouchPhase::Moved)
        return;

    secondpoint = Vec3(touch.position, 0.0f);
    const Screen& screen = engine().screen();
    // Pitch comes before yaw because the yaw's sign depends on it. On a screen 1000 pixels high, y
    // rising by 200 from pitch 0 gives 0 - 18 = -18, wrapped to 342.
    yAngle = wrap(yAngTemp - (secondpoint.y - firstpoint.y) * 90.0f / static_cast<float>(screen.height()));
    float dx = (secondpoint.x - firstpoint.x) * 180.0f / static_cast<float>(screen.width());
    if (yAngle > 90.0f && yAngle < 270.0f)
        dx = -dx; // upside down: left and right swap on screen
    xAngle = wrap(xAngTemp + dx);
    transform().setRotation(eulerToRotation(Vec3(yAngle, xAngle, 0.0f)));
}

// One correction is enough while the touch stays on the screen: a swipe then shifts an angle by at
// most 180 degrees from a start within [0, 360].
float touchCam::wrap(float degrees) {
    if (degrees < 0.0f)
        degrees += 360.0f;
    if (degrees > 360.0f)
        degrees -= 360.0f;
    return degrees;
}

} // namespace lantern
