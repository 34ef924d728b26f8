#pragma once

// What the physics world keeps for each registered component. Included only by
// engine/physics/*.cpp: Bullet types stay out of the public headers.

#include "engine/core/Math.h"
#include "engine/core/ReportOnce.h"
#include "engine/physics/internal/BodyPool.h"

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
    // What every step looks at comes first, to share as few cache lines as it can.
    Collider* collider = nullptr;
    ChainStamp stamp;
    // The component's values as last applied.
    std::array<float, 5> sizeKey{};
    Vec3 center{0.0f};
    int layer = 0;
    ShapeKind shapeKind = ShapeKind::Other;
    bool trigger = false;
    bool needsAttach = true;     // placed in the world at the next flush
    bool removing = false;       // its exits are being delivered
    std::int32_t dirtySlot = -1; // place in the world's list of colliders to sync, or -1

    Vec3 scale{1.0f};
    std::uint64_t id = 0;                    // never reused, unlike addresses
    std::size_t index = 0;                   // in the world's collider list
    std::unique_ptr<btCollisionShape> shape; // null while a size is invalid
    Volume volume;
    ObjectPtr object;                               // a static or trigger volume of its own
    btTransform local = btTransform::getIdentity(); // pose in its body's frame
    // A solid part of its body's shape: a child of the body's compound, or the body's shape itself
    // when it is the only part and sits at the body's origin (BodyRec::plain).
    bool inBody = false;
    bool shapeStale = true; // the shape is rebuilt at the next attach
    int pairCount = 0;      // trigger pairs it is part of, on either side
};

struct BodyRec : PhysObject {
    // What every step looks at comes first, to share as few cache lines as it can.
    Rigidbody* component = nullptr;
    ChainStamp stamp;
    // Field values as last read, compared bit for bit: a changed one may be reported anew.
    float seenMass = 0.0f;
    float seenDrag = 0.0f;
    float seenAngularDrag = 0.0f;
    // The component's values as last applied.
    bool kinematic = false;
    bool gravity = true;
    bool frozen = false;
    bool inWorld = false;
    std::int32_t dirtySlot = -1; // place in the world's list of bodies to sync, or -1
    float mass = 1.0f;
    Vec3 pendingForce{0.0f};        // newtons for the next step
    Vec3 pendingAcceleration{0.0f}; // units per second squared for the next step
    float drag = 0.0f;
    float angularDrag = 0.0f;

    std::size_t index = 0;
    std::unique_ptr<btCompoundShape> compound;
    BodyPtr rigid;                     // from the world's pool
    std::vector<ColliderRec*> members; // every collider that belongs to this body
    // The only part, on the body's own object with no centre offset: its shape is the body's, so
    // that contacts need not go through a compound. Null while the compound is the body's shape.
    ColliderRec* plain = nullptr;
    bool compoundDirty = true;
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
