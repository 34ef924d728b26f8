#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Turns its object straight from the first touch, wherever it lands (touches on UI buttons
// count too). The mapping is absolute from where the touch began: a swipe over the full screen
// height turns the pitch by 90 degrees, over the full width the yaw by 180 degrees; swiping up
// tilts the view up. Pitch is not clamped, so the view can roll over the top, and while it is
// upside down the horizontal direction is reversed so that the view still follows the finger.
// Frame time plays no part: the view turns while the game is paused too.
class touchCam : public Component {
public:
    static void reflect(TypeBuilder<touchCam>& t) {
        t.describe("Turns its object from the first touch: a full-height swipe pitches 90 degrees, a "
                   "full-width swipe yaws 180.");
        t.state("firstpoint", &touchCam::firstpoint, "where the current touch began, screen pixels (z 0)")
            .state("secondpoint", &touchCam::secondpoint,
                   "the current touch at its last move, screen pixels (z 0)")
            .state("xAngle", &touchCam::xAngle, "yaw about world up, degrees in [0, 360]")
            .state("yAngle", &touchCam::yAngle, "pitch about the turned X axis, degrees in [0, 360]")
            .state("xAngTemp", &touchCam::xAngTemp, "xAngle when the current touch began, degrees")
            .state("yAngTemp", &touchCam::yAngTemp, "yAngle when the current touch began, degrees");
    }

    void onFirstFrame() override;
    void onFrame(float dt) override;

    float yaw() const { return xAngle; }   // degrees about world up, in [0, 360]
    float pitch() const { return yAngle; } // degrees about the turned X axis, in [0, 360]

private:
    // One step of wrapping into [0, 360]: below 0 adds 360, then above 360 takes 360 off.
    static float wrap(float degrees);

    Vec3 firstpoint{0.0f};  // screen pixels where the current touch began (z = 0)
    Vec3 secondpoint{0.0f}; // screen pixels of the current touch at its last move (z = 0)
    float xAngle = 0.0f;
    float yAngle = 0.0f;
    float xAngTemp = 0.0f; // xAngle when the current touch began
    float yAngTemp = 0.0f; // yAngle when the current touch began
};

} // namespace lantern
