#pragma once

#include "engine/core/Math.h"
#include "engine/core/ReportOnce.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

#include <cstdint>

namespace lantern {

// The third-person orbit camera. Sits on the UI element that takes swipes; the camera it moves is
// another object. Dragging over the element (degrees per pixel), the mouse while the cursor is
// locked (degrees per axis unit, per frame) and the right stick (degrees per second) turn the
// orbit; after the frame ticks the camera eases toward its point on the orbit, pulled in when a
// wall stands between the pivot and that point, and looks at the pivot.
//
// Orbit orientation: Euler (pitch, yaw, 0); at yaw 0 the camera sits on the pivot's -Z side
// looking toward +Z, and positive pitch lifts it above the pivot looking down. Pitch stays in
// [-30, 60] degrees; yaw is never wrapped.
class SwipeCameraController : public Component {
public:
    // Camera Settings
    Ref<Camera> targetCamera;       // its object is placed and turned
    Ref<GameObject> target;         // orbited
    float followDistance = 5.0f;    // orbit radius, world units
    float minFollowDistance = 1.0f; // closest a wall may pull the camera in
    float verticalOffset = 2.0f;    // pivot height above the target, along world +Y
    float horizontalOffset = 2.0f;  // pivot shift along world +X (does not turn with the orbit)
    float rotationSpeed = 0.2f;     // degrees of orbit per pixel of drag
    float smoothTime = 0.3f;        // seconds, smoothing of the camera position
    // Extra ray length beyond followDistance, and the gap kept in front of a hit wall.
    float wallDetectionRange = 1.0f;
    std::uint32_t collisionIgnoreLayers = 0;  // bit b set: the wall ray ignores layer b
    Vec3 collisionDetectionOffset{0.0f};      // wall ray origin from the pivot, in orbit space
    bool visualizeCollisionDetection = false; // editor aid only; no effect in the game
    // Mouse Settings
    bool useMouse = true;
    bool showCursor = false; // true: cursor free and shown (no mouse look); false: locked and hidden
    // Sensitivity
    float mouseSensitivity = 2.0f;       // degrees per unit of "Mouse X" / "Mouse Y"
    float controllerSensitivity = 50.0f; // degrees per second at full right-stick deflection

    // Applies showCursor to the engine's cursor.
    void UpdateCursorState();

    void onFirstFrame() override;
    void onFrame(float dt) override;
    void onAfterFrame(float dt) override;
    void onPointerDown(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;

    float yaw() const { return currentYaw; }
    float pitch() const { return currentPitch; }
    bool dragging() const { return isDragging; }

    static constexpr float minPitch = -30.0f; // degrees
    static constexpr float maxPitch = 60.0f;
    static constexpr float startPitch = 20.0f;

    static void reflect(TypeBuilder<SwipeCameraController>& t) {
        t.describe("The third-person orbit camera: swipes, a locked mouse or the right stick turn the orbit; "
                   "the camera eases to it and is pulled in by walls.");
        using F = SwipeCameraController;
        t.field("targetCamera", &F::targetCamera, "the camera placed and turned")
            .field("target", &F::target, "the object orbited")
            .field("followDistance", &F::followDistance, "orbit radius, world units")
            .field("minFollowDistance", &F::minFollowDistance,
                   "closest a wall may pull the camera, world units")
            .field("verticalOffset", &F::verticalOffset, "pivot height above the target, world units")
            .field("horizontalOffset", &F::horizontalOffset, "pivot shift along world X, world units")
            .field("rotationSpeed", &F::rotationSpeed, "degrees of orbit per pixel of swipe")
            .field("smoothTime", &F::smoothTime, "seconds the camera takes to ease to its point")
            .field("wallDetectionRange", &F::wallDetectionRange,
                   "extra wall-ray reach and gap kept before a wall, world units")
            .field("collisionIgnoreLayers", &F::collisionIgnoreLayers,
                   "layers the wall ray ignores: bit n is layer n")
            .field("collisionDetectionOffset", &F::collisionDetectionOffset,
                   "wall-ray origin from the pivot, orbit space")
            .field("visualizeCollisionDetection", &F::visualizeCollisionDetection,
                   "editor aid; no effect in the game")
            .field("useMouse", &F::useMouse, "true: a locked mouse turns the orbit")
            .field("showCursor", &F::showCursor, "true: the pointer is free and shown (no mouse look)")
            .field("mouseSensitivity", &F::mouseSensitivity, "degrees per unit of the mouse axes")
            .field("controllerSensitivity", &F::controllerSensitivity,
                   "degrees per second at full right-stick deflection")
            .state("isDragging", &F::isDragging, "a press on the swipe area is in progress")
            .state("lastTouchPosition", &F::lastTouchPosition,
                   "screen position of the last press or drag, pixels from the bottom-left")
            .state("currentYaw", &F::currentYaw, "orbit angle about world up, degrees, never wrapped")
            .state("currentPitch", &F::currentPitch, "orbit elevation, degrees; positive looks down")
            .state("minPitch", &F::minPitch, "class-wide: the lowest pitch, degrees")
            .state("maxPitch", &F::maxPitch, "class-wide: the highest pitch, degrees")
            .state("currentVelocity", &F::currentVelocity,
                   "the position smoothing's velocity, world units per second");
    }

private:
    // Adds to the angles, then clamps the pitch. A non-finite change (a NaN sensitivity) is
    // reported once under `field` and dropped, so the orbit never turns into NaN for good.
    void turn(float yawDelta, float pitchDelta, const char* field);
    // False (reported once) when a placement field is not a finite number.
    bool placementFieldsUsable();
    // The mouse axes turn the orbit (mouse look on, cursor locked).
    bool mouseLooks();
    bool usable(const char* field, float value);

    bool isDragging = false;
    Vec2 lastTouchPosition{0.0f}; // pixels
    float currentYaw = 0.0f;      // degrees, unbounded
    float currentPitch = startPitch;
    Vec3 currentVelocity{0.0f}; // state of the position smoothing, units per second
    ReportOnce reported_;
};

} // namespace lantern
