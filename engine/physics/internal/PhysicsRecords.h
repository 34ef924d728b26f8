#pragma once

// What the physics world keeps for each registered component. Included only by
// engine/physics/*.cpp: Bullet types stay out of the public headers.

#include "engine/core/Math.h"
#include "engine/core/ReportOnce.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace lantern {

class Collider;
class HingeJoint;
class Rigidbody;

namespace physics {

struct BodyRec;

// What the user pointer of every collision object the world makes points to: enough for the
// pair filter to decide without looking further.
struct PhysObject {
    enum class Kind : std::uint8_t { Static, Trigger, Body };
    Kind kind = Kind::Static;
    BodyRec* body = nullptr;       // the body it moves with: itself for a body, null when static
    std::uint32_t layerBits = 0;   // the layers of the volumes in it
    std::uint32_t collideMask = 0; // the layers those volumes collide with
    // A character controller: no body, moved by its transform like a kinematic one, and counted
    // as a body for trigger pairs.
    bool character = false;
};

// A summary of an object's chain of transforms up to the root: the hierarchy part changes when
// the chain does (reparenting), the pose part when any transform on it changes.
struct ChainStamp {
    std::uint64_t hierarchy = 0;
    std::uint64_t pose = 0;
    int depth = 0;
    bool operator==(const ChainStamp&) const = default;
};

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule, Other };

// A collider's volume in world units, in the volume's own frame: what ray casts test exactly.
struct Volume {
    ShapeKind kind = ShapeKind::Other;
    btVector3 halfExtents{0, 0, 0}; // box
    float radius = 0.0f;            // sphere, capsule
    float halfHeight = 0.0f;        // capsule: half the distance between the cap centres
    int axis = 1;                   // capsule: 0 X, 1 Y, 2 Z
};

struct ColliderRec : PhysObject {
    Collider* collider = nullptr;
    std::uint64_t id = 0;  // never reused, unlike addresses
    std::size_t index = 0; // in the world's collider list
    ShapeKind shapeKind = ShapeKind::Other;

    // The component's values as last applied.
    bool trigger = false;
    Vec3 center{0.0f};
    std::array<float, 5> sizeKey{};
    Vec3 scale{1.0f};
    int layer = 0;
    ChainStamp stamp;

    std::unique_ptr<btCollisionShape> shape; // null while a size is invalid
    Volume volume;
    std::unique_ptr<btCollisionObject> object;      // a static or trigger volume of its own
    btTransform local = btTransform::getIdentity(); // pose in its body's frame
    bool inCompound = false;                        // a child of its body's compound shape

    bool needsAttach = true; // placed in the world at the next flush
    bool shapeStale = true;  // the shape is rebuilt at the next attach
    bool removing = false;   // its exits are being delivered
    int pairCount = 0;       // trigger pairs it is part of, on either side
};

struct BodyRec : PhysObject {
    Rigidbody* component = nullptr;
    std::size_t index = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<ColliderRec*> members; // every collider that belongs to this body
    bool inWorld = false;
    bool compoundDirty = true;

    // The component's values as last applied.
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool kinematic = false;
    bool gravity = true;
    bool frozen = false;
    // Field values as last read, compared bit for bit: a changed one may be reported anew.
    float seenMass = 0.0f;
    float seenDrag = 0.0f;
    float seenAngularDrag = 0.0f;

    Vec3 pendingForce{0.0f};        // newtons for the next step
    Vec3 pendingAcceleration{0.0f}; // units per second squared for the next step
    ChainStamp stamp;
    Vec3 position{0.0f}; // the transform's world pose as last synced
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Problems told once: "mass", "drag", "angularDrag" (until the value changes), "pose" (until
    // the transform is finite again), "range" (the simulation lost it).
    ReportOnce reports;
};

struct JointRec {
    HingeJoint* joint = nullptr;
    std::size_t index = 0;
    std::unique_ptr<btHingeConstraint> constraint;
    BodyRec* a = nullptr; // the body on the joint's object
    BodyRec* b = nullptr; // the connected body, or null for the world

    // The component's values as last applied.
    Vec3 anchor{0.0f};
    Vec3 axis{0.0f};
    Rigidbody* connected = nullptr;
    bool useLimits = false;
    float minAngle = 0.0f;
    float maxAngle = 0.0f;
    ReportOnce reports;
};

} // namespace physics
} // namespace lantern
