/*
 * Lets the player carry, throw and use objects at the centre of the view, with three buttons
 * polled on each physics step. A pick stores the object hit in objectHeld; for a tagged one grab()
 * also sets isObjectHeld and copies a profile into active, and later steps steer the body with
 * those values. objectHeld alone means only that the ray found something, while isObjectHeld means
 * it is being carried. Dropping, throwing and using all end by clearing objectHeld.
 */
#include "game/equipment/DragRigidbodyUse.h"

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"

namespace lantern {

namespace {

constexpr Vec2 viewCentre{0.5f, 0.5f};
// The hold velocity closes the gap to the hold point in this many seconds.
constexpr float holdResponse = 0.1f;

} // namespace

void DragRigidbodyUse::onPhysicsStep(float /*dt*/) {
    if (held(GrabButton, "GrabButton")) {
        if (isObjectHeld) {
            holdObject();
        } else {
            // While tryPickupObject is false the pick only stores the object; the flag set
            // afterwards lets the next step grab it. It is set on a miss too, so holding the
            // button and turning towards an object picks it up.
            tryPickObject();
            tryPickupObject = true;
        }
    } else if (isObjectHeld) {
        DropObject();
    }

    // The button is asked first, so an undefined name is reported even when nothing is carried.
    if (held(ThrowButton, "ThrowButton") && isObjectHeld) {
        isObjectHeld = false;
        // Must come before ThrowObject(), which clears objectHeld and so leaves heldBody() with
        // nothing to return.
        if (Rigidbody* body = heldBody())
            body->setUseGravity(true);
        ThrowObject();
    }

    if (held(UseButton, "UseButton")) {
        isObjectHeld = false;
        tryPickObject();
        tryPickupObject = false;
        Use();
    }
}

void DragRigidbodyUse::tryPickObject() {
    const Camera* camera = aimCamera();
    if (!camera)
        return;
    // The reach comes from active, which grab() overwrites: after a door with default values the
    // next pick reaches 2 units.
    const auto hit = engine().physics().raycast(camera->viewportPointToRay(viewCentre), active.PickupRange);
    if (!hit || !hit->gameObject)
        return;
    GameObject& object = *hit->gameObject;
    // Stored whatever the tag, because Use() also serves objects that cannot be grabbed.
    objectHeld = &object;
    if (!tryPickupObject)
        return;
    // Tested one after the other, so with equal tag names the later profile wins.
    if (object.compareTag(Tags.m_InteractTag))
        grab(object, false, ObjectGrab.m_FreezeRotation,
             {ObjectGrab.m_PickupRange, ObjectGrab.m_ThrowStrength, ObjectGrab.m_distance,
              ObjectGrab.m_maxDistanceGrab});
    if (object.compareTag(Tags.m_InteractItemsTag))
        grab(object, true, ItemGrab.m_FreezeRotation,
             {ItemGrab.m_ItemPickupRange, ItemGrab.m_ItemThrow, ItemGrab.m_ItemDistance,
              ItemGrab.m_ItemMaxGrab});
    if (object.compareTag(Tags.m_DoorsTag)) {
        grab(object, true, false,
             {DoorGrab.m_DoorPickupRange, DoorGrab.m_DoorThrow, DoorGrab.m_DoorDistance,
              DoorGrab.m_DoorMaxGrab});
        onDoorGrab.invoke();
    }
}

void DragRigidbodyUse::grab(GameObject& object, bool useGravity, bool freezeRotation,
                            const GrabValues& values) {
    // Set even without a Rigidbody; the drop and throw paths then skip the body and still clear
    // the state.
    isObjectHeld = true;
    if (Rigidbody* body = object.getComponent<Rigidbody>()) {
        body->setUseGravity(useGravity);
        body->setFreezeRotation(freezeRotation);
    } else {
        // Said again for each new object, and for an earlier one once another came between.
        if (lastWithoutBody_.get() != &object) {
            lastWithoutBody_ = &object;
            reported_.clear("Rigidbody");
        }
        reportProblemOnce(*this, reported_, "Rigidbody", Outcome::NotDone,
                          "'{}' is tagged '{}' but has no Rigidbody; it is held but not moved", object.path(),
                          object.tag());
    }
    active = values;
}

void DragRigidbodyUse::holdObject() {
    GameObject* object = objectHeld.get();
    GameObject* cam = playerCam.get();
    // A carried object destroyed meanwhile leaves nothing to steer until the button is released.
    if (!object || !cam)
        return;
    const Vec3 camPosition = cam->transform().position();
    const Vec3 position = object->transform().position();
    Rigidbody* body = heldBody();
    if (const Camera* camera = aimCamera(); camera && body) {
        const Vec3 holdPoint =
            camPosition + camera->viewportPointToRay(viewCentre).direction * active.distance;
        // Dividing by 0.1 s turns a gap of 0.5 units into 5 units per second, and the speed falls
        // as the gap closes.
        const Vec3 velocity = (holdPoint - position) * (1.0f / holdResponse);
        if (finite(velocity, "the hold velocity"))
            body->setVelocity(velocity);
    }
    // Measured from the camera to the object, not to the hold point: with the door defaults it is
    // held at 2 units and let go beyond 3.
    if (glm::distance(position, camPosition) > active.maxDistanceGrab)
        DropObject();
}

// Turns gravity on and frees rotation whatever the body had before the grab. The body is changed
// first because heldBody() depends on objectHeld.
void DragRigidbodyUse::DropObject() {
    isObjectHeld = false;
    tryPickupObject = false;
    if (Rigidbody* body = heldBody()) {
        body->setUseGravity(true);
        body->setFreezeRotation(false);
    }
    objectHeld.reset();
}

void DragRigidbodyUse::ThrowObject() {
    if (Rigidbody* body = heldBody()) {
        if (GameObject* cam = playerCam.get()) {
            // ForceMode::Force acts over one physics step, so mass matters: 10 newtons for 0.02 s
            // add 0.2 units per second to a body of mass 1.
            const Vec3 force = cam->transform().forward() * active.ThrowStrength;
            if (finite(force, "the throw force"))
                body->addForce(force, ForceMode::Force);
        }
        body->setFreezeRotation(false);
    }
    objectHeld.reset();
}

void DragRigidbodyUse::Use() {
    // BatteryPickup, for one, registers an operation of this name.
    if (GameObject* object = objectHeld.get())
        object->sendMessage("UseObject");
    objectHeld.reset();
}

bool DragRigidbodyUse::held(const std::string& button, const char* field) {
    Input& input = engine().input();
    if (input.hasButton(button)) {
        // A name that works again clears its report, so a later bad one is reported anew.
        reported_.clear(field);
        return input.getButton(button);
    }
    reportFieldOnce(*this, reported_, Outcome::Fallback, field,
                    "names the button '{}', which the input settings do not define; it reads as released",
                    button);
    return false;
}

// Null tells the caller to skip its work for this step.
Camera* DragRigidbodyUse::aimCamera() {
    GameObject* cam = playerCam.get();
    Camera* camera = cam ? cam->getComponent<Camera>() : nullptr;
    if (camera) {
        reported_.clear("playerCam");
        return camera;
    }
    if (reported_.first("playerCam"))
        reportField(*this, Outcome::NotDone, "playerCam", "{}; nothing is picked or carried",
                    lacksComponent(cam, "Camera"));
    return nullptr;
}

// Keeps infinities and NaN out of the physics body. The text in what is also the report key, so
// velocity and force are each reported once.
bool DragRigidbodyUse::finite(const Vec3& v, const char* what) {
    if (isFinite(v))
        return true;
    reportProblemOnce(*this, reported_, what, Outcome::NotDone,
                      "{} is not finite (grab profile values too large); the body is not pushed", what);
    return false;
}

// Looked up on each call, so an object that no longer exists or has no Rigidbody gives null, which
// callers must test.
Rigidbody* DragRigidbodyUse::heldBody() const {
    GameObject* object = objectHeld.get();
    return object ? object->getComponent<Rigidbody>() : nullptr;
}

} // namespace lantern
