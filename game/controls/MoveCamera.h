#pragma once

#include "engine/core/Math.h"
#include "engine/input/VirtualAxisField.h"
#include "engine/input/VirtualInput.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace lantern {

// A touch pad for the camera. It registers (or reuses) the look axes cameraAxisX and cameraAxisY
// on its first frame and shows touchPointer where the finger went down while the pad is pressed.
// It only resets the axes, on release; while pressed they keep whatever value they hold.
class MoveCamera : public Component {
public:
    std::string cameraAxisX = "Mouse X";
    std::string cameraAxisY = "Mouse Y";
    Ref<RectTransform> touchPointer; // optional

    // Run-time state, readable by look code.
    bool isPressed = false;
    int currentPointerID = 0;
    Vec2 previoustouchPosition{0.0f}; // screen pixels of the press
    Vec2 touchDirection{0.0f};
    float Sensitivity_X = 0.0f; // 1 from the first frame on
    float Sensitivity_Y = 0.0f;

    void onFirstFrame() override;
    void onPointerDown(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;

    static void reflect(TypeBuilder<MoveCamera>& t) {
        t.describe("A touch pad for the camera: registers the look axes and shows a pointer where the finger "
                   "went down.");
        t.field("cameraAxisX", &MoveCamera::cameraAxisX, "virtual axis of horizontal look")
            .field("cameraAxisY", &MoveCamera::cameraAxisY, "virtual axis of vertical look")
            .field("touchPointer", &MoveCamera::touchPointer, "shown at the press; may be null");
        t.state("m_CameraX_VirtualAxis", &MoveCamera::m_CameraX_VirtualAxis,
                "the registry axis of horizontal look; null before the first frame")
            .state("m_CameraY_VirtualAxis", &MoveCamera::m_CameraY_VirtualAxis,
                   "the registry axis of vertical look; null before the first frame")
            .state("isPressed", &MoveCamera::isPressed, "a press on the pad is in progress")
            .state("currentPointerID", &MoveCamera::currentPointerID, "the pointer that pressed")
            .state("previoustouchPosition", &MoveCamera::previoustouchPosition,
                   "screen position of the press, pixels")
            .state("touchDirection", &MoveCamera::touchDirection, "(0, 0) from each release")
            .state("Sensitivity_X", &MoveCamera::Sensitivity_X, "1 from the first frame on")
            .state("Sensitivity_Y", &MoveCamera::Sensitivity_Y, "1 from the first frame on");
    }

private:
    // Registered axes live for the rest of the run, so plain pointers stay valid.
    VirtualInput::Axis* m_CameraX_VirtualAxis = nullptr;
    VirtualInput::Axis* m_CameraY_VirtualAxis = nullptr;
};

} // namespace lantern
