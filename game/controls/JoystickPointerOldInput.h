#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace lantern {

// A pointer image on a screen-space canvas that the "Horizontal" and "Vertical" axes move over
// the menus. The nearest button within magnetRange pulls it in, every frame, so the stick has to
// overcome the pull to leave a button; "Submit" clicks the button under it and sends a simulated
// left-mouse press, click and release to every element there. Positions are the pointer's
// anchored position in canvas units, anchors at the canvas centre, so (0, 0) is the middle.
class JoystickPointerOldInput : public Component {
public:
    Ref<RectTransform> pointerRectTransform; // empty: the rectangle of this object
    Ref<Canvas> canvas;                      // empty: the canvas on this object or its nearest parent
    float moveSpeed = 1000.0f;               // canvas units per second at full deflection
    float magnetRange = 50.0f;               // canvas units
    float snapSpeed = 10.0f;                 // fraction of the remaining distance per second

    void onFirstFrame() override;
    void onFrame(float dt) override;

    static void reflect(TypeBuilder<JoystickPointerOldInput>& t) {
        t.describe("A pointer that the movement axes move over menus; the nearest button pulls it in, "
                   "\"Submit\" clicks under it.");
        t.field("pointerRectTransform", &JoystickPointerOldInput::pointerRectTransform,
                "the pointer's rectangle; null: this object's")
            .field("canvas", &JoystickPointerOldInput::canvas,
                   "the canvas it moves on; null: this object's or its parent's")
            .field("moveSpeed", &JoystickPointerOldInput::moveSpeed,
                   "canvas units per second at full deflection")
            .field("magnetRange", &JoystickPointerOldInput::magnetRange,
                   "reach of a button's pull, canvas units")
            .field("snapSpeed", &JoystickPointerOldInput::snapSpeed,
                   "fraction of the remaining distance pulled per second");
        t.state("canvasRectTransform", &JoystickPointerOldInput::canvasRectTransform,
                "the canvas's own rectangle, looked up on the first frame");
    }

private:
    Vec2 clampToCanvas(Vec2 position, const RectTransform& pointer, const RectTransform& canvasRect) const;
    Vec2 snapToNearestButton(Vec2 position, float dt, const RectTransform& canvasRect) const;
    void submit(const RectTransform& pointer);
    // The pointer and the canvas rectangle, or null (reported once) when either is missing.
    RectTransform* pointer();
    RectTransform* canvasRect();

    Ref<RectTransform> canvasRectTransform; // the canvas's own rectangle, looked up at the start
    ReportOnce reported_;
};

} // namespace lantern
