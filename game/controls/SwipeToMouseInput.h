#pragma once

#include "engine/core/Math.h"
#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"

#include <string_view>

namespace lantern {

struct Touch;

// Turns a swipe inside a rectangle of the screen into mouse-style look input, so that look code
// written for a mouse can read a swipe: the first touch's movement in a frame (pixels x
// sensitivity x frame time) is offered as "Mouse X" and "Mouse Y". The value is held between
// moves: a resting finger, or one that slid out of the area, keeps reporting the last movement
// until it moves again inside the area or lifts there. With no touch down, the left mouse button
// stands in for a finger.
class SwipeToMouseInput : public Component {
public:
    Ref<Image> swipeArea; // its screen rectangle bounds the area
    float sensitivity = 1.0f;

    // swipeDelta.x for exactly "Mouse X", .y for exactly "Mouse Y", else 0.
    float GetAxis(std::string_view axisName) const;

    void onFrame(float dt) override;

    const Vec2& delta() const { return swipeDelta; }
    bool swiping() const { return isSwiping; }

    static void reflect(TypeBuilder<SwipeToMouseInput>& t) {
        t.describe("Turns a swipe inside an area into the \"Mouse X\" and \"Mouse Y\" axes, for look code "
                   "written for a mouse.");
        t.field("swipeArea", &SwipeToMouseInput::swipeArea,
                "the element whose screen rectangle bounds the area")
            .field("sensitivity", &SwipeToMouseInput::sensitivity, "axis units per pixel per second of swipe")
            .operation("GetAxis", &SwipeToMouseInput::GetAxis,
                       "swipeDelta's x for exactly \"Mouse X\", y for exactly \"Mouse Y\", else 0")
            .state("swipeDelta", &SwipeToMouseInput::swipeDelta,
                   "the movement offered as \"Mouse X\" and \"Mouse Y\", axis units")
            .state("isSwiping", &SwipeToMouseInput::isSwiping, "a swipe that began inside the area goes on");
    }

private:
    void followTouch(const Touch& touch, float dt);
    void followMouse(float dt);
    // Whether the screen point (pixels) is in the area; false when the area is missing (reported once).
    bool inArea(const Vec2& point);

    Vec2 swipeDelta{0.0f, 0.0f}; // published movement
    bool isSwiping = false;      // a swipe that began inside the area is in progress
    ReportOnce reported_;
};

} // namespace lantern
