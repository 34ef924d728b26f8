#include "game/controls/SwipeCameraController.h"

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

namespace lantern {

namespace {

constexpr float kStickDeadZone = 0.1f; // per axis, strictly above counts
constexpr float kMinLength = 0.00001f; // shorter vectors normalise to zero

Vec3 normalizedOrZero(const Vec3& v) {
    const float length = glm::length(v);
    return length > kMinLength ? v / length : Vec3(0.0f);
}

} // namespace

void SwipeCameraController::UpdateCursorState() {
    Input& input = engine().input();
    input.setCursorLock(showCursor ? CursorLock::None : CursorLock::Locked);
    input.setCursorVisible(showCursor);
}

void SwipeCameraController::onFirstFrame() {
    UpdateCursorState();
}

bool SwipeCameraController::mouseLooks() {
    return useMouse && engine().input().cursorLock() == CursorLock::Locked;
}

void SwipeCameraController::onFrame(float dt) {
    Input& input = engine().input();
    if (input.getKeyDown(Key::Mouse2)) {
        showCursor = !showCursor;
        UpdateCursorState();
    }

    // Mouse axes are already a per-frame movement, so they are not scaled by the frame time.
    if (mouseLooks())
        turn(input.getAxis("Mouse X") * mouseSensitivity, -input.getAxis("Mouse Y") * mouseSensitivity,
             "mouseSensitivity");

    // Past the dead zone on either axis both axes count, the other one unfiltered.
    const float h = input.getAxis("RightAnalogHorizontal");
    const float v = input.getAxis("RightAnalogVertical");
    if (std::abs(h) > kStickDeadZone || std::abs(v) > kStickDeadZone)
        turn(h * controllerSensitivity * dt, -v * controllerSensitivity * dt, "controllerSensitivity");
}

void SwipeCameraController::onPointerDown(PointerEventData& event) {
    isDragging = true;
    lastTouchPosition = event.position;
}

void SwipeCameraController::onPointerUp(PointerEventData& /*event*/) {
    isDragging = false;
}

void SwipeCameraController::onDrag(PointerEventData& event) {
    if (!isDragging)
        return;
    // Pixels to degrees, not scaled by the frame time: the finger's travel is what counts.
    const Vec2 delta = event.position - lastTouchPosition;
    lastTouchPosition = event.position;
    // A mouse drag while mouse look turns the orbit has turned it through the mouse axes already:
    // counted once, as the same drag by touch is.
    if (event.pointerId < 0 && mouseLooks())
        return;
    turn(delta.x * rotationSpeed, -delta.y * rotationSpeed, "rotationSpeed");
}

void SwipeCameraController::turn(float yawDelta, float pitchDelta, const char* field) {
    if (!std::isfinite(yawDelta) || !std::isfinite(pitchDelta)) {
        reportFieldOnce(*this, reported_, Outcome::NotDone, field,
                        "gives no usable turn; that input is ignored");
        return;
    }
    currentYaw += yawDelta;
    currentPitch = std::clamp(currentPitch + pitchDelta, minPitch, maxPitch);
}

bool SwipeCameraController::usable(const char* field, float value) {
    if (std::isfinite(value))
        return true;
    reportFieldOnce(*this, reported_, Outcome::NotDone, field,
                    "({}) is not a finite number; the camera is not placed", value);
    return false;
}

bool SwipeCameraController::placementFieldsUsable() {
    // Every field is checked (no short cut), so each bad one is named.
    bool ok = usable("followDistance", followDistance);
    ok = usable("minFollowDistance", minFollowDistance) && ok;
    ok = usable("verticalOffset", verticalOffset) && ok;
    ok = usable("horizontalOffset", horizontalOffset) && ok;
    ok = usable("smoothTime", smoothTime) && ok;
    ok = usable("wallDetectionRange", wallDetectionRange) && ok;
    ok = usable("collisionDetectionOffset.x", collisionDetectionOffset.x) && ok;
    ok = usable("collisionDetectionOffset.y", collisionDetectionOffset.y) && ok;
    ok = usable("collisionDetectionOffset.z", collisionDetectionOffset.z) && ok;
    return ok;
}

void SwipeCameraController::onAfterFrame(float dt) {
    // Runs after the frame ticks, so the target has already moved this frame.
    Camera* camera = targetCamera.get();
    GameObject* followed = target.get();
    if (!camera || !followed || !placementFieldsUsable())
        return;

    const Vec3 pivot =
        followed->transform().position() + axes::up * verticalOffset + axes::right * horizontalOffset;
    const Quat orientation = eulerToRotation({currentPitch, currentYaw, 0.0f});
    const Vec3 desiredOffset = orientation * Vec3(0.0f, 0.0f, -followDistance);

    // Wall test from the pivot (plus the offset, turning with the orbit) toward the rest point and
    // a little beyond. The shortened offset still starts at the pivot.
    Vec3 offset = desiredOffset;
    const Vec3 rayOrigin = pivot + orientation * collisionDetectionOffset;
    const Vec3 rayDirection = normalizedOrZero(desiredOffset);
    // A zero direction (followDistance 0) sees nothing; it is not cast, which would only warn.
    if (rayDirection != Vec3(0.0f)) {
        const auto hit = engine().physics().raycast(
            Ray{rayOrigin, rayDirection}, followDistance + wallDetectionRange, ~collisionIgnoreLayers);
        if (hit) {
            const float distance =
                std::max(minFollowDistance, glm::length(hit->point - rayOrigin) - wallDetectionRange);
            offset = orientation * Vec3(0.0f, 0.0f, -distance);
        }
    }

    // Pulled in and let out with the same smoothing; dt 0 (paused) leaves the camera where it is.
    Transform& cameraTransform = camera->transform();
    const Vec3 position =
        smoothDamp(cameraTransform.position(), pivot + offset, currentVelocity, smoothTime, dt);
    const Vec3 look = normalizedOrZero(pivot - position);
    // On the pivot itself there is nothing to look along: the camera keeps its rotation.
    if (look != Vec3(0.0f))
        cameraTransform.setPositionAndRotation(position, lookRotation(look, axes::up));
    else
        cameraTransform.setPosition(position);
}

} // namespace lantern
