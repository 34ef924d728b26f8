#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace lantern {

class Canvas;
class Component;
class GameObject;
class Input;
class Log;

// One pointer's event, as the receivers get it. Positions are screen pixels, origin bottom-left.
struct PointerEventData {
    static constexpr int kMouseLeft = -1; // pointer ids of the mouse buttons; touches use finger ids
    static constexpr int kMouseRight = -2;
    static constexpr int kMouseMiddle = -3;

    int pointerId = kMouseLeft;
    int button = 0;      // 0 left, 1 right, 2 middle (touches are 0)
    Vec2 position{0.0f}; // where the pointer is now
    Vec2 delta{0.0f};    // moved since this pointer's previous event
    Vec2 pressPosition{0.0f};
    Ref<GameObject> pointerPress; // the object that took the press, if any
    Ref<GameObject> pointerDrag;  // the object receiving drags, if any
    bool dragging = false;        // moved while pressed
};

// Finds the UI elements under a screen point and routes pointer events to their behaviours.
//
// The elements are the live Image and Text components with raycastTarget set, on objects with a
// RectTransform under a live Canvas, whose screen rectangle holds the point; topmost first: the
// higher canvas sortingOrder (of equal ones, the canvas live since later), then later in the tree
// (children above their parents, later siblings above earlier).
//
// Each frame (after the first-frame callbacks, before the physics steps) update() turns the
// touches of the frame into pointers (each finger its own; with no touch, the mouse buttons
// stand in): a press goes to the topmost element under it, or the nearest ancestor with a
// handler for it (onPointerDown); that object also gets the release (onPointerUp) and, if the
// release is over it again, the click (onPointerClick); moves while pressed go to the nearest
// handler of onDrag found the same way at the press. Objects destroyed meanwhile are skipped.
class EventSystem {
public:
    EventSystem(Input& input, Log& log);

    // Every element under the point, topmost first.
    std::vector<GameObject*> raycastAll(const Vec2& screenPoint) const;

    // Fits the canvases to the screen if it changed, then routes this frame's pointers; called by
    // the engine.
    void update();

    // The live canvases, in the order they became live; each canvas adds itself while it is live.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // To one object only (not its parents): every live component of it that handles the event.
    static void sendPointerDown(GameObject& object, PointerEventData& event);
    static void sendPointerUp(GameObject& object, PointerEventData& event);
    static void sendPointerClick(GameObject& object, PointerEventData& event);
    static void sendDrag(GameObject& object, PointerEventData& event);

    // Whether a pointer (touch or mouse) pressed on a UI element is down now: look code can skip
    // touches the UI has taken.
    bool isPointerOverUi(int pointerId) const;

    struct Impl;

private:
    Input* input_;
    Log* log_;
    std::vector<PointerEventData> pressed_; // the pointers currently down, by pointerId
    std::vector<Canvas*> canvases_;
};

} // namespace lantern
