#pragma once

// The physics world's private part, shared by its sources: the facade and the step
// (PhysicsWorld.cpp), the structure, syncing, joints and queries (internal/Physics*.cpp). Included
// only by engine/physics/*.cpp.

#include "engine/core/Log.h"
#include "engine/core/MessageText.h"
#include "engine/core/ReportOnce.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/LeavingBroadphase.h"
#include "engine/physics/internal/PairRules.h"
#include "engine/physics/internal/PhysicsRecords.h"
#include "engine/physics/internal/PlainBodyAlgorithm.h"
#include "engine/physics/internal/SweptDynamicsWorld.h"
#include "engine/physics/internal/TriggerPairs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformChanges.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

namespace lantern {

namespace physics {

// Every collision object is in one broadphase group that collides with all: the pair filter
// decides, from what the objects' user pointers say.
constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;

// Bullet's hinge angle, with the frames made as the joints make them, is the body's own turn
// about the axis in the engine's sense; kept as a factor so that the limits and the angle read
// stay in step.
constexpr float kAngleSign = 1.0f;

inline std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

inline ChainStamp stampOf(const GameObject& object) {
    ChainStamp s{0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0};
    for (const GameObject* o = &object; o; o = o->parent()) {
        const auto address = reinterpret_cast<std::uintptr_t>(o);
        s.hierarchy = mix(s.hierarchy, address);
        s.pose = mix(mix(s.pose, address), o->transform().version());
        ++s.depth;
    }
    return s;
}

// Field values are compared bit for bit: a NaN that stays is no change, one that comes is.
inline bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
inline bool sameBits(const Vec3& a, const Vec3& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}
template <std::size_t N> bool sameBits(const std::array<float, N>& a, const std::array<float, N>& b) {
    for (std::size_t i = 0; i < N; ++i)
        if (!sameBits(a[i], b[i]))
            return false;
    return true;
}

// Puts a record in a list of records to sync, once.
template <class Rec> void listOnce(std::vector<Rec*>& list, Rec& r) {
    if (r.dirtySlot >= 0)
        return;
    r.dirtySlot = static_cast<std::int32_t>(list.size());
    list.push_back(&r);
}

// Moves what a list of records to sync holds into `into`, in the order of the world's own list,
// as a walk over every record would meet them: the order of Bullet's lists, and so the
// simulation, depends on it. The records are out of the list (another mark lists one anew).
template <class Rec> std::vector<Rec*>& takeInOrder(std::vector<Rec*>& list, std::vector<Rec*>& into) {
    into.swap(list);
    list.clear();
    std::erase(into, nullptr);
    std::sort(into.begin(), into.end(), [](const Rec* a, const Rec* b) { return a->index < b->index; });
    for (Rec* r : into)
        r->dirtySlot = -1;
    return into;
}

inline bool finite(const btTransform& t) {
    return isFinite(toVec3(t.getOrigin())) && isFinite(toQuat(t.getRotation()));
}

} // namespace physics

struct PhysicsWorld::Impl {
    using ColliderRec = physics::ColliderRec;
    using BodyRec = physics::BodyRec;
    using JointRec = physics::JointRec;

    Impl(Log& l, const PhysicsSettings& s, TransformChanges& c);
    ~Impl();

    Log& log;
    const PhysicsSettings& settings;
    TransformChanges& changes; // the watched transforms that moved since the last step

    physics::PairFilter filter; // before the world, which holds on to it
    btDefaultCollisionConfiguration config;
    // In front of Bullet's algorithms, for the pairs of plain bodies: the simulation's, the queries'.
    physics::PlainBodyAlgorithm::CreateFunc plainContacts;
    physics::PlainBodyAlgorithm::CreateFunc plainQueries;
    btCollisionDispatcher dispatcher{&config};
    physics::LeavingBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    physics::SweptDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    physics::BodyPool pool; // before every record: it holds their bodies
    // The shape of the objects that have left, until Bullet lets them go at the next flush().
    btEmptyShape nothing;
    std::vector<physics::ObjectPtr> leaving;

    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<std::unique_ptr<BodyRec>> bodies; // shallower objects first, for write-back
    std::vector<std::unique_ptr<JointRec>> joints;
    // What the next step syncs: what game code changed (fields, transforms at or above it), and
    // the bodies that need a touch every step (frozen rotation). Null where one left meanwhile.
    std::vector<ColliderRec*> dirtyColliders;
    std::vector<BodyRec*> dirtyBodies;
    std::vector<ColliderRec*> syncingColliders; // the step's own copies, kept for their storage
    std::vector<BodyRec*> syncingBodies;
    std::unordered_map<const GameObject*, BodyRec*> bodyOf;
    physics::TriggerPairs triggers;
    std::uint64_t nextId = 1;
    bool structureDirty = false; // something waits for flush()
    bool resolveAll = false;     // a body came: colliders below it may belong to it now
    bool bodyOrderDirty = false;
    int triggerObjects = 0;                // standalone trigger volumes in the world
    std::vector<ColliderRec*> partScratch; // rebuildCompound's
    std::vector<std::uint64_t> movedMarks; // writeBackMoved's: a bit per body
    ReportOnce reports;                    // the world's own lines: "ray", "capsule"
    // The broadphase trees' sizes when last rebuilt (or since, the least).
    int treeLeavesAtRebuild[2] = {0, 0};

    static ColliderRec* rec(const Collider& c) { return static_cast<ColliderRec*>(c.physicsHandle_); }
    static BodyRec* rec(const Rigidbody& b) { return static_cast<BodyRec*>(b.physicsHandle_); }
    static JointRec* rec(const HingeJoint& j) { return static_cast<JointRec*>(j.physicsHandle_); }
    // Lets a collider report its problems anew (its values changed, or it was placed).
    static void reportAnew(const Collider& c) { c.reported_.clear(Collider::kProblemKey); }

    // ---- registration and structure (PhysicsStructure.cpp) ----
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    void addJoint(HingeJoint& j);
    void removeJoint(HingeJoint& j);
    void flush();
    BodyRec* findOwner(const Collider& c) const;
    void attach(ColliderRec& r);
    void detach(ColliderRec& r);
    void rebuildShape(ColliderRec& r);
    void makeStandalone(ColliderRec& r);
    void removeStandalone(ColliderRec& r);
    // An object taking no more part: Bullet lets it go at the next flush, with all the others that
    // left meanwhile (a scene unloaded), in one pass over the broadphase's pairs, which also wakes
    // the bodies that were paired with a solid one.
    void retire(physics::ObjectPtr object);
    void dropLeaving();
    static bool isPlainPart(const ColliderRec& m, const BodyRec& b);
    void rebuildCompound(BodyRec& b);
    void sortBodies();
    void keepTreesBalanced();
    void wakeAround(const btCollisionObject& object);

    // ---- syncing with the scene (PhysicsSync.cpp) ----
    void markDirty(ColliderRec& r);
    void markDirty(BodyRec& b);
    // Marks the records on object and below it that a change of its transform may move.
    void markBelow(const GameObject& object);
    void syncChanged();
    std::array<float, 5> sizeKeyOf(const ColliderRec& r) const;
    btTransform worldPose(const ColliderRec& r) const;
    btTransform relativePose(const ColliderRec& r, const BodyRec& b) const;
    void syncCollider(ColliderRec& r);
    void place(ColliderRec& r);
    void applyLayer(ColliderRec& r, int layer);
    void syncBody(BodyRec& b);
    void moveBody(BodyRec& b, const Vec3& position, const Quat& rotation);
    void applyFields(BodyRec& b, bool initial);
    float checkedDamping(BodyRec& b, const char* field, float value, float& seen, bool initial);
    void setKinematic(BodyRec& b, bool kinematic);
    void applyMass(BodyRec& b);
    void applyGravity(BodyRec& b);
    void writeBack(BodyRec& b);

    // ---- hinges (PhysicsJoints.cpp) ----
    void buildJoint(JointRec& j);
    void syncJoint(JointRec& j);
    void applyLimits(JointRec& j);
    void dropConstraint(JointRec& j);

    // ---- the step (PhysicsWorld.cpp) ----
    void step(float dt);
    // Writes back the bodies that moved in the step: the awake ones, and those below another body.
    void writeBackMoved();
    void scanTriggers();
    void settingsChanged();

    // ---- queries (PhysicsQueries.cpp) ----
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, std::uint32_t mask, bool hitTriggers,
                                      const Collider* ignore);
    std::optional<RaycastHit> capsuleCast(const Vec3& center, float radius, float height,
                                          const Vec3& direction, float maxDistance, std::uint32_t mask,
                                          const Collider* ignore);
    void capsuleOverlaps(const Vec3& center, float radius, float height, std::uint32_t mask,
                         const Collider* ignore, float tolerance, std::vector<CapsuleOverlap>& out);
    bool validCapsule(const char* query, const Vec3& center, float radius, float height);
    float reachFrom(const btVector3& from) const;
    RaycastHit hitOn(ColliderRec& rec, const Vec3& point, const Vec3& normal, float distance) const;
};

} // namespace lantern
