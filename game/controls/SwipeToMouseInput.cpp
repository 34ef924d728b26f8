#include "game/controls/SwipeToMouseInput.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace lantern {

float SwipeToMouseInput::GetAxis(std::string_view axisName) const {
    if (axisName == "Mouse X")
        return swipeDelta.x;
    if (axisName == "Mouse Y")
        return swipeDelta.y;
    return 0.0f;
}

void SwipeToMouseInput::onFrame(float dt) {
    const Input& input = engine().input();
    if (input.touchCount() > 0)
        followTouch(input.touches()[0], dt);
    else
        followMouse(dt);
}

void SwipeToMouseInput::followTouch(const Touch& touch, float dt) {
    // Outside the area nothing changes: a finger that slid out freezes the value.
    if (!inArea(touch.position))
        return;
    switch (touch.phase) {
    case TouchPhase::Began:
        isSwiping = true;
        swipeDelta = Vec2(0.0f);
        break;
    case TouchPhase::Moved:
        // Scaled frame time, so a paused game publishes no movement.
        if (isSwiping)
            swipeDelta = touch.deltaPosition * sensitivity * dt;
        break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        isSwiping = false;
        swipeDelta = Vec2(0.0f);
        break;
    case TouchPhase::Stationary:
        break; // a resting finger keeps reporting its last movement
    }
}

void SwipeToMouseInput::followMouse(float dt) {
    const Input& input = engine().input();
    if (!input.getKey(Key::Mouse0)) {
        isSwiping = false; // the value stays, as a lifted finger outside the area leaves it
        return;
    }
    if (!inArea(input.mousePosition()))
        return;
    if (!isSwiping) {
        isSwiping = true;
        swipeDelta = Vec2(0.0f);
        return;
    }
    swipeDelta = input.mouseDelta() * sensitivity * dt;
}

bool SwipeToMouseInput::inArea(const Vec2& point) {
    Image* area = swipeArea.get();
    if (!area) {
        reportFieldOnce(*this, reported_, Outcome::NotDone, "swipeArea", "is not set; swipes are ignored");
        return false;
    }
    const RectTransform* rect = area->gameObject().getComponent<RectTransform>();
    if (!rect) {
        reportProblemOnce(*this, reported_, "RectTransform", Outcome::NotDone,
                          "the swipe area '{}' has no RectTransform; swipes are ignored",
                          area->gameObject().path());
        return false;
    }
    // The area lies on a screen-space overlay canvas: no camera between it and the screen.
    return ui::rectangleContainsScreenPoint(*rect, point, nullptr);
}

} // namespace lantern
