#include "game/controls/JoystickPointerOldInput.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace lantern {

void JoystickPointerOldInput::onFirstFrame() {
    if (!pointerRectTransform)
        pointerRectTransform = gameObject().getComponent<RectTransform>();
    if (!canvas)
        canvas = Canvas::of(gameObject());
    if (Canvas* c = canvas.get())
        canvasRectTransform = c->gameObject().getComponent<RectTransform>();
}

RectTransform* JoystickPointerOldInput::pointer() {
    RectTransform* rect = pointerRectTransform.get();
    if (!rect)
        reportFieldOnce(*this, reported_, Outcome::NotDone, "pointerRectTransform",
                        "is empty and the object has no RectTransform; the pointer does nothing");
    return rect;
}

RectTransform* JoystickPointerOldInput::canvasRect() {
    RectTransform* rect = canvasRectTransform.get();
    if (!rect)
        reportFieldOnce(*this, reported_, Outcome::NotDone, "canvas",
                        "is empty and no canvas is on the object or above it; the pointer does nothing");
    return rect;
}

void JoystickPointerOldInput::onFrame(float dt) {
    RectTransform* rect = pointer();
    RectTransform* area = canvasRect();
    if (!rect || !area)
        return;
    const Input& input = engine().input();

    Vec2 position = rect->anchoredPosition();
    position += Vec2(input.getAxis("Horizontal"), input.getAxis("Vertical")) * moveSpeed * dt;
    position = clampToCanvas(position, *rect, *area);
    position = snapToNearestButton(position, dt, *area);
    rect->setAnchoredPosition(position);

    if (input.getButtonDown("Submit"))
        submit(*rect);
}

Vec2 JoystickPointerOldInput::clampToCanvas(Vec2 position, const RectTransform& pointer,
                                            const RectTransform& canvasRect) const {
    const Vec2 half = canvasRect.rect().size() * 0.5f;
    const Vec2 own = pointer.rect().size() * 0.5f;
    // Lower bound tested first, so a pointer larger than the canvas (low > high) still gets one
    // definite place, where std::clamp would be undefined.
    for (int axis = 0; axis < 2; ++axis) {
        const float low = own[axis] - half[axis];
        const float high = half[axis] - own[axis];
        if (position[axis] < low)
            position[axis] = low;
        else if (position[axis] > high)
            position[axis] = high;
    }
    return position;
}

Vec2 JoystickPointerOldInput::snapToNearestButton(Vec2 position, float dt,
                                                  const RectTransform& canvasRect) const {
    const Camera* camera = canvas ? canvas->conversionCamera() : nullptr;
    float best = std::numeric_limits<float>::max();
    bool found = false;
    Vec2 target{0.0f};
    for (Button* button : engine().world().findObjectsOfType<Button>(false)) {
        const Vec2 screen = ui::worldToScreenPoint(nullptr, button->transform().position());
        const auto local = ui::screenPointToLocalPointInRectangle(canvasRect, screen, camera);
        if (!local)
            continue;
        const float distance = glm::length(*local - position);
        // Strictly nearer only: on a tie the button listed first keeps the pointer.
        if (distance <= magnetRange && distance < best) {
            best = distance;
            target = *local;
            found = true;
        }
    }
    if (!found)
        return position;
    const float t = std::clamp(snapSpeed * dt, 0.0f, 1.0f);
    if (t >= 1.0f)
        return target; // lands exactly, free of rounding in the blend
    return position + (target - position) * t;
}

void JoystickPointerOldInput::submit(const RectTransform& pointer) {
    EventSystem& events = engine().events();
    const Vec2 screen = ui::worldToScreenPoint(nullptr, pointer.transform().position());

    // The button under the pointer is clicked through its hook, interactable or not; elements
    // without a button (a caption over it) are passed over.
    PointerEventData press;
    press.position = screen;
    press.pressPosition = screen;
    for (GameObject* hit : events.raycastAll(press.position)) {
        if (Button* button = hit->getComponent<Button>()) {
            button->onClick.invoke();
            break;
        }
    }

    // Then a left-mouse click for every element there, each to that element alone. The hook
    // above or a receiver may have destroyed some of them: references skip those.
    PointerEventData click;
    click.position = screen;
    click.pressPosition = screen;
    click.button = 0;
    std::vector<Ref<GameObject>> hits;
    for (GameObject* hit : events.raycastAll(click.position))
        hits.emplace_back(hit);
    for (const Ref<GameObject>& hit : hits) {
        if (GameObject* o = hit.get())
            EventSystem::sendPointerDown(*o, click);
        if (GameObject* o = hit.get())
            EventSystem::sendPointerClick(*o, click);
        if (GameObject* o = hit.get())
            EventSystem::sendPointerUp(*o, click);
    }
}

} // namespace lantern
