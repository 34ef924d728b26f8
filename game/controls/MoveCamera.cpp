/*
 * Binds a touch pad to two shared virtual axes. The first frame fetches or creates the axes and
 * hides the pointer image; a press shows the image and records the touch, and a release hides it
 * and returns both axes to zero.
 */
#include "game/controls/MoveCamera.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"

namespace lantern {

namespace {
// The registered axis of that name, made and registered when there is none yet.
VirtualInput::Axis* sharedAxis(VirtualInput& registry, const std::string& name) {
    // Looking the name up first lets several controls that name the same axis share it instead of
    // registering it twice.
    if (registry.axisExists(name))
        return registry.axis(name);
    return &registry.registerAxis(name);
}
} // namespace

void MoveCamera::onFirstFrame() {
    VirtualInput& registry = engine().input().virtualInput();
    m_CameraX_VirtualAxis = sharedAxis(registry, cameraAxisX);
    m_CameraY_VirtualAxis = sharedAxis(registry, cameraAxisY);
    if (RectTransform* pointer = touchPointer.get())
        pointer->gameObject().setActive(false);
    Sensitivity_X = 1.0f;
    Sensitivity_Y = 1.0f;
}

void MoveCamera::onPointerDown(PointerEventData& event) {
    if (RectTransform* pointer = touchPointer.get()) {
        pointer->transform().setPosition(Vec3(event.position, 0.0f));
        pointer->gameObject().setActive(true);
    }
    isPressed = true;
    currentPointerID = event.pointerId;
    previoustouchPosition = event.position;
}

void MoveCamera::onPointerUp(PointerEventData& event) {
    if (RectTransform* pointer = touchPointer.get()) {
        // The image is moved to the release point before it is hidden.
        pointer->transform().setPosition(Vec3(event.position, 0.0f));
        pointer->gameObject().setActive(false);
    }
    isPressed = false;
    touchDirection = Vec2(0.0f);
    // The axis pointers stay null until onFirstFrame has run, so a release before that skips the
    // reset.
    if (m_CameraX_VirtualAxis)
        m_CameraX_VirtualAxis->update(0.0f);
    if (m_CameraY_VirtualAxis)
        m_CameraY_VirtualAxis->update(0.0f);
}

} // namespace lantern
