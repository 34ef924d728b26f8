#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/equipment/DoorGrabClass.h"
#include "game/equipment/GrabObjectClass.h"
#include "game/equipment/ItemGrabClass.h"
#include "game/equipment/TagsClass.h"

#include <string>

namespace lantern {

class Camera;
class Rigidbody;

// Grabbing, carrying, throwing and using what the player looks at, all in the physics step.
//
// Holding the grab button makes pick attempts along playerCam's centre ray. The first attempt
// only arms grabbing, so from idle a grab takes effect in the second step of holding at the
// earliest; once armed, a pick attempt on an object with one of the three tags grabs it with that
// tag's profile, whose four numbers become the active values until the next grab (so the next
// pick ray reaches only as far as the last profile's pickup range). A carried body is steered by
// its velocity toward a point in front of the camera, so it still collides with the world, and is
// dropped when it falls more than the active maximum distance behind. Throwing pushes it along the
// camera's forward for one step; using sends "UseObject" to what the aim hits, or else to the
// object last hit by a pick ray.
//
// `onDoorGrab` fires each time a door is taken hold of, for its creak: a door's hinge turns only
// while it is pulled, and nothing else marks it.
//
// Only a drop or a use disarms grabbing; a throw leaves it armed, so a thrown body still under the
// aim is grabbed again while the grab button stays held.
class DragRigidbodyUse : public Component {
public:
    Ref<GameObject> playerCam; // carries the Camera: aim ray, hold origin, throw direction
    std::string GrabButton = "Grab";
    std::string ThrowButton = "Throw";
    std::string UseButton = "Use";
    GrabObjectClass ObjectGrab;
    ItemGrabClass ItemGrab;
    DoorGrabClass DoorGrab;
    TagsClass Tags;
    EventHook<> onDoorGrab;

    void onPhysicsStep(float dt) override;

    static void reflect(TypeBuilder<DragRigidbodyUse>& t) {
        t.describe("Grabbing, carrying, throwing and using what the player looks at, in the physics step, "
                   "with a profile per tag.");
        using D = DragRigidbodyUse;
        t.field("playerCam", &D::playerCam, "the camera object: aim ray, hold point, throw direction")
            .field("GrabButton", &D::GrabButton, "virtual button held to grab")
            .field("ThrowButton", &D::ThrowButton, "virtual button that throws what is held")
            .field("UseButton", &D::UseButton, "virtual button that uses what the aim hits")
            .field("ObjectGrab", &D::ObjectGrab, "the profile for objects tagged as interactive")
            .field("ItemGrab", &D::ItemGrab, "the profile for items")
            .field("DoorGrab", &D::DoorGrab, "the profile for doors")
            .field("Tags", &D::Tags, "the tags that pick a profile")
            .field("onDoorGrab", &D::onDoorGrab, "runs when a door is grabbed")
            .state("PickupRange", &D::pickupRange, "active pickup range: reach of the pick ray, world units")
            .state("ThrowStrength", &D::throwStrength, "active throw strength, newtons for one physics step")
            .state("distance", &D::holdDistance, "active hold distance in front of the camera, world units")
            .state("maxDistanceGrab", &D::maxDistanceGrab,
                   "active distance from the camera past which a carried object drops, world units")
            .state("objectHeld", &D::objectHeld, "what is carried, or was last picked")
            .state("isObjectHeld", &D::isObjectHeld, "something is carried")
            .state("tryPickupObject", &D::tryPickupObject,
                   "grabbing is armed: the next pick attempt may grab");
    }

private:
    // The active values, laid out like a grab profile's four numbers so that a grab replaces them
    // as one block.
    struct GrabValues {
        float PickupRange = 3.0f;     // world units
        float ThrowStrength = 50.0f;  // newtons, for one physics step
        float distance = 3.0f;        // world units in front of the camera
        float maxDistanceGrab = 4.0f; // world units from the camera
    };

    void tryPickObject();
    void holdObject();
    void DropObject();
    void ThrowObject();
    void Use();

    // The active values one by one, for dumps.
    float pickupRange() const { return active.PickupRange; }
    float throwStrength() const { return active.ThrowStrength; }
    float holdDistance() const { return active.distance; }
    float maxDistanceGrab() const { return active.maxDistanceGrab; }

    void grab(GameObject& object, bool useGravity, bool freezeRotation, const GrabValues& values);
    // Whether the named virtual button is held; an unknown name reads as released (logged once).
    bool held(const std::string& button, const char* field);
    // playerCam's Camera, or null (logged once until it is back).
    Camera* aimCamera();
    // False for an infinite or NaN push, which would corrupt the body's pose (logged once).
    bool finite(const Vec3& v, const char* what);
    // The Rigidbody of objectHeld, or null when there is no object or it has no body.
    Rigidbody* heldBody() const;

    GrabValues active;
    Ref<GameObject> objectHeld;
    bool isObjectHeld = false;
    bool tryPickupObject = false;
    ReportOnce reported_;
    Ref<GameObject> lastWithoutBody_; // the last tagged object reported for lacking a Rigidbody
};

} // namespace lantern
