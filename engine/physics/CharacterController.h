#pragma once

#include "engine/core/Object.h"
#include "engine/core/ReportOnce.h"
#include "engine/physics/Collider.h"
#include "engine/scene/TypeRegistry.h"

#include <cstdint>
#include <string>

namespace lantern {

class GameObject;

// What a move touched: Sides while going sideways, Above while going up, Below while coming down
// (the ground, or a slope too steep to stand on).
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr bool any(CollisionFlags f) {
    return f != CollisionFlags::None;
}

// A walking character: an upright capsule along world Y (however the object turns) that moves
// only when told to, sliding along what it meets instead of being pushed by the simulation. It is
// always solid; `isTrigger` is not used. To the rest of the physics world it is a kinematic body:
// dynamic bodies collide with it, and it raises trigger callbacks in the triggers it walks into.
//
// radius scales with the largest of the scale's X and Z, height with its Y; the distances
// (stepOffset, skinWidth, the motion) are world units. A bad field value (not finite, a negative
// or zero size, a slope limit outside 0..90) is reported once with the object and field, and the
// controller does not move until it is fixed.
class CharacterController : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; } // full length with both caps; below twice the radius a sphere
    void setHeight(float h);
    float slopeLimit = 45.0f; // degrees from level: steeper ground is slid down, not walked up
    float stepOffset = 0.3f;  // ledges up to this high are stepped onto while walking
    float skinWidth = 0.08f;  // the gap kept to what it touches, so that sweeps start clear

    // Walking from the input axes each frame, relative to the view's heading, plus gravity.
    bool moveFromInput = false;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    Ref<GameObject> viewCamera; // empty: the main camera; none at all: the world's axes
    float moveSpeed = 4.0f;     // units per second at full deflection
    bool useGravity = true;     // the physics settings' gravity, while moving from input

    // Looking from the input axes each frame: the object turns about world up by lookAxisX and
    // lookCamera pitches about its own X by lookAxisY (up looks up). Mouse axes are a movement
    // per frame already, so that turn is not scaled by the frame time; a stick's deflection is a
    // rate, so its turn is. Nothing turns while paused.
    bool lookFromInput = false;
    std::string lookAxisX = "Mouse X";
    std::string lookAxisY = "Mouse Y";
    float lookSpeed = 2.0f; // degrees per unit of axis: 0.2 degrees per pixel of mouse travel
    std::string stickAxisX = "RightAnalogHorizontal"; // "" for none
    std::string stickAxisY = "RightAnalogVertical";   // up reads negative, as sticks report it
    float stickSpeed = 120.0f;                        // degrees per second at full deflection
    Ref<GameObject> lookCamera;                       // the object that pitches; empty: no pitch
    float maxPitch = 80.0f;                           // degrees above and below level

    // Moves by `motion` (world units) as far as the world lets it: slides along walls, steps up
    // ledges up to stepOffset, walks slopes up to slopeLimit and slides off steeper ones, and
    // keeps to the ground while walking down slopes and steps. Writes the transform at once and
    // the physics world sees the new place at once too.
    CollisionFlags move(const Vec3& motion);
    // Standing on walkable ground at the end of the last move.
    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // Units per second gained from gravity while moving from input; 0 on the ground.
    const Vec3& fallVelocity() const { return fallVelocity_; }

    void onEnabled() override;
    void onFrame(float dt) override;
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& lossyScale) const override;

    static void reflect(TypeBuilder<CharacterController>& t) {
        t.describe(
            "A walking character: an upright capsule that moves only by its move calls (or from the input "
            "axes), sliding along walls, stepping up ledges and counting as a kinematic body for triggers.");
        t.afterSet(&CharacterController::fieldsChanged)
            .field("center", &CharacterController::center_, "centre of the capsule in local space")
            .field("radius", &CharacterController::radius_,
                   "capsule radius, scaled by the larger of the scale's X and Z")
            .field("height", &CharacterController::height_,
                   "full length with both caps, scaled by the scale's Y")
            .field("slopeLimit", &CharacterController::slopeLimit,
                   "steepest walkable ground, degrees from level")
            .field("stepOffset", &CharacterController::stepOffset,
                   "highest ledge stepped onto while walking, world units")
            .field("skinWidth", &CharacterController::skinWidth, "gap kept to what it touches, world units")
            .field(
                "moveFromInput", &CharacterController::moveFromInput,
                "true: walks from the input axes every frame, relative to the view's heading, with gravity")
            .field("horizontalAxis", &CharacterController::horizontalAxis, "input axis for sideways walking")
            .field("verticalAxis", &CharacterController::verticalAxis, "input axis for forward walking")
            .field("viewCamera", &CharacterController::viewCamera,
                   "whose heading walking follows; null: the main camera")
            .field("moveSpeed", &CharacterController::moveSpeed, "world units per second at full deflection")
            .field("useGravity", &CharacterController::useGravity,
                   "falls with the physics gravity while moving from input")
            .field("lookFromInput", &CharacterController::lookFromInput,
                   "true: turns from the look axes every frame (yaw on the object, pitch on lookCamera)")
            .field("lookAxisX", &CharacterController::lookAxisX, "input axis that turns about world up")
            .field("lookAxisY", &CharacterController::lookAxisY, "input axis that pitches lookCamera")
            .field("lookSpeed", &CharacterController::lookSpeed, "degrees per unit of the look axes")
            .field("stickAxisX", &CharacterController::stickAxisX,
                   "stick axis that turns, as a rate; empty for none")
            .field("stickAxisY", &CharacterController::stickAxisY,
                   "stick axis that pitches, as a rate; empty for none")
            .field("stickSpeed", &CharacterController::stickSpeed,
                   "degrees per second at full stick deflection")
            .field("lookCamera", &CharacterController::lookCamera, "the object that pitches; null: no pitch")
            .field("maxPitch", &CharacterController::maxPitch,
                   "degrees above and below level that looking stops at");
    }

private:
    class Mover;

    // False, with one report per field, while a value would make a move meaningless.
    bool usable() const;
    bool sizeUsable() const;
    bool checkField(const char* field, float value, bool good, const char* rule) const;
    // The capsule's radius and full height in world units; false when the scale leaves no size.
    bool worldSize(const Vec3& lossyScale, float& r, float& h) const;
    Vec3 inputMotion(float dt) const;
    void lookFromAxes(float dt);
    void pitch(Transform& camera, float degrees);
    void walkFromAxes(float dt);

    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 fallVelocity_{0.0f};
    mutable ReportOnce reports_;
};

} // namespace lantern
