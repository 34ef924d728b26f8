/*
 * Runs the Bullet simulation and forwards the components' calls to Impl, which holds a record for
 * each registered component. Field changes only mark records; a step syncs what changed, advances
 * Bullet once, writes poses back to transforms and then scans the contacts for triggers. The body
 * and hinge accessors do nothing or return zero for a component without a record. Impl reads
 * settings_ by reference, so setSettings changes it in place and then lets settingsChanged spread
 * the new values.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/internal/BulletCallbacks.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"
#include "engine/scene/World.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace lantern {

using namespace physics;

// Both directions are written so that the two masks agree: with all bits set, setLayersCollide(3,
// 5, false) clears bit 5 of mask 3 and bit 3 of mask 5. Indices outside 0..31 are ignored, since
// they would overrun the array and the shift.
void PhysicsSettings::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32)
        return;
    if (collide) {
        collisionMasks[a] |= 1u << b;
        collisionMasks[b] |= 1u << a;
    } else {
        collisionMasks[a] &= ~(1u << b);
        collisionMasks[b] &= ~(1u << a);
    }
}

bool PhysicsSettings::layersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32)
        return false;
    // collisionMasks is public and can be set for one side only, so both bits must be set for the
    // pair to collide.
    return ((collisionMasks[a] >> b) & 1u) && ((collisionMasks[b] >> a) & 1u);
}

PhysicsWorld::Impl::Impl(Log& l, const PhysicsSettings& s, TransformChanges& c)
    : log(l), settings(s), changes(c) {
    dynamics.setGravity(toBt(settings.gravity));
    // Static volumes are put to sleep and their bounds updated when they move, not every step.
    dynamics.setForceUpdateAllAabbs(false);
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    // The two child-pair callbacks are Bullet globals, not members of this world, so they apply to
    // every Bullet world in the process.
    gCompoundChildShapePairCallback = &childShapesMayTouch;
    plainContacts.install(dispatcher, config, false);
    plainQueries.install(dispatcher, config, true);
    gCompoundCompoundChildShapePairCallback = &childShapesMayTouch;
}

PhysicsWorld::Impl::~Impl() {
    // Whatever is still registered leaves without callbacks: the components may be half gone.
    triggers.clear();
    // Constraints leave before the bodies they refer to. Handles are nulled here and below so that
    // a component outliving the world does not reach a freed record.
    for (auto& j : joints) {
        if (j->constraint)
            dynamics.removeConstraint(j->constraint.get());
        j->joint->physicsHandle_ = nullptr;
    }
    std::vector<btCollisionObject*> objects;
    for (const auto& o : leaving)
        objects.push_back(o.get());
    for (auto& b : bodies) {
        if (b->inWorld)
            objects.push_back(b->rigid.get());
        b->component->physicsHandle_ = nullptr;
    }
    for (auto& c : colliders) {
        if (c->object)
            objects.push_back(c->object.get());
        c->collider->physicsHandle_ = nullptr;
    }
    // The objects leave Bullet while the lists still own them; only after that may the lists free
    // them.
    dynamics.removeObjects(objects);
    leaving.clear();
    joints.clear();
    bodies.clear();
    colliders.clear();
}

// ---- the step ----

void PhysicsWorld::Impl::step(float dt) {
    // A zero, negative, NaN or infinite step returns before any sync or trigger callback.
    if (!(dt > 0.0f) || !std::isfinite(dt))
        return;
    // Only what changed since the last step: a resting scene costs nothing here.
    syncChanged();
    // writeBackMoved relies on this order: it finds root bodies by index and the deeper ones as
    // the tail of the list.
    if (bodyOrderDirty)
        sortBodies();
    for (std::size_t i = 0; i < joints.size(); ++i)
        syncJoint(*joints[i]);

    // With zero as the maximum number of substeps, Bullet takes one variable step of exactly dt
    // and carries no remainder over to the next call.
    dynamics.stepSimulation(dt, 0, dt);
    keepTreesBalanced(); // resting volumes move to the resting tree during the step

    // Poses are written before the dispatch, so trigger callbacks read transforms from after this
    // step.
    writeBackMoved();
    scanTriggers();
    triggers.dispatch();
}

void PhysicsWorld::Impl::writeBackMoved() {
    // Bodies are in order of depth. A resting root body has not moved; one below another body may
    // have, when a body above it did. The moved root bodies are written back in the list's order,
    // found from a bit per body rather than by sorting them.
    std::vector<std::uint64_t>& marks = movedMarks;
    // One bit per body, rounded up to whole words: 65 bodies need 2. Index 70 sets bit 6 of word 1
    // and is read back as 1 * 64 + 6, so a body's index must equal its place in the list.
    marks.assign((bodies.size() + 63) / 64, 0);
    for (const BodyRec* b : dynamics.moved())
        if (b->stamp.depth <= 1)
            marks[b->index / 64] |= std::uint64_t{1} << (b->index % 64);
    // bits &= bits - 1 clears the lowest set bit, so the inner loop runs once per marked body, in
    // rising index.
    for (std::size_t w = 0; w < marks.size(); ++w)
        for (std::uint64_t bits = marks[w]; bits != 0; bits &= bits - 1)
            writeBack(*bodies[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))]);
    // The binary search needs the list sorted by depth. Deeper bodies are written back after the
    // roots, moved or not, and shallower ones come first.
    const auto deeper =
        std::partition_point(bodies.begin(), bodies.end(), [](const auto& b) { return b->stamp.depth <= 1; });
    for (auto i = static_cast<std::size_t>(deeper - bodies.begin()); i < bodies.size(); ++i)
        writeBack(*bodies[i]);
}

void PhysicsWorld::Impl::scanTriggers() {
    // Begun even when there are no triggers, because the dispatch follows in the step regardless.
    triggers.beginStep();
    if (triggerObjects == 0)
        return; // no pair can hold a trigger
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        PhysObject* a = physObjectOf(m->getBody0());
        PhysObject* b = physObjectOf(m->getBody1());
        if (!a || !b || (a->kind != PhysObject::Kind::Trigger && b->kind != PhysObject::Kind::Trigger))
            continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& point = m->getContactPoint(k);
            if (point.getDistance() >= 0.0f)
                continue; // near, not overlapping
            // m_index0 goes with body 0 and m_index1 with body 1; colliderAt uses them to find
            // which collider of the object was touched, so the sides must not be mixed.
            ColliderRec* ca = colliderAt(*a, point.m_index0);
            ColliderRec* cb = colliderAt(*b, point.m_index1);
            if (!ca || !cb)
                continue;
            // When two triggers overlap, each is observed as the trigger with the other as its
            // visitor. A pair with several overlapping contacts is observed several times in one
            // scan.
            if (ca->trigger)
                triggers.observe(*ca, *cb);
            if (cb->trigger)
                triggers.observe(*cb, *ca);
        }
    }
}

void PhysicsWorld::Impl::settingsChanged() {
    dynamics.setGravity(toBt(settings.gravity));
    // Gravity is applied per body after the world's own, so the per-body result stands. Bodies are
    // woken because a sleeping one would not respond to the new values.
    for (auto& b : bodies) {
        applyGravity(*b);
        b->rigid->activate(true);
        b->compoundDirty = true; // the parts' masks go into the body's
    }
    for (auto& r : colliders) {
        // The record holds a copy of its layer's mask, so it is renewed here. Refreshing the proxy
        // makes Bullet drop the pairs it had found and filter them anew.
        r->collideMask = settings.collisionMasks[r->layer];
        if (r->object)
            dynamics.refreshBroadphaseProxy(r->object.get());
    }
    structureDirty = true;
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(World& world, Log& log, const TagsAndLayers&) {
    // Made here rather than in the member list: the world reads settings_, declared after impl_.
    impl_ = std::make_unique<Impl>(log, settings_, world.transformChanges());
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::forEachCollider(const std::function<void(const Collider&)>& visit) const {
    for (const auto& r : impl_->colliders)
        if (r->collider && !r->removing)
            visit(*r->collider);
}

void PhysicsWorld::setSettings(const PhysicsSettings& settings) {
    // Saved before the assignment overwrites it. When the new gravity is not finite only gravity
    // reverts; the masks and the trigger setting still take effect.
    const Vec3 gravity = settings_.gravity;
    settings_ = settings;
    if (!isFinite(settings_.gravity)) {
        impl_->log.warning("Physics gravity {} is not finite; it stays {}.", shown(settings.gravity),
                           shown(gravity));
        settings_.gravity = gravity;
    }
    impl_->settingsChanged();
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance,
                                                std::uint32_t layerMask) const {
    return impl_->raycast(ray, maxDistance, layerMask, settings_.queriesHitTriggers, nullptr);
}

std::optional<RaycastHit> PhysicsWorld::raycastSolid(const Ray& ray, float maxDistance,
                                                     std::uint32_t layerMask, const Collider* ignore) const {
    // The fixed false overrides queriesHitTriggers, so that setting has no say here.
    return impl_->raycast(ray, maxDistance, layerMask, false, ignore);
}

std::optional<RaycastHit> PhysicsWorld::capsuleCast(const Vec3& center, float radius, float height,
                                                    const Vec3& direction, float maxDistance,
                                                    std::uint32_t layerMask, const Collider* ignore) const {
    return impl_->capsuleCast(center, radius, height, direction, maxDistance, layerMask, ignore);
}

void PhysicsWorld::capsuleOverlaps(const Vec3& center, float radius, float height, std::uint32_t layerMask,
                                   const Collider* ignore, float tolerance,
                                   std::vector<CapsuleOverlap>& out) const {
    impl_->capsuleOverlaps(center, radius, height, layerMask, ignore, tolerance, out);
}

void PhysicsWorld::syncPose(Collider& collider) {
    if (ColliderRec* r = Impl::rec(collider); r && !r->needsAttach && !r->removing)
        impl_->syncCollider(*r);
}

void PhysicsWorld::step(float dt) {
    impl_->step(dt);
}

void PhysicsWorld::add(Collider& collider) {
    impl_->addCollider(collider);
}
void PhysicsWorld::remove(Collider& collider) {
    impl_->removeCollider(collider);
}
void PhysicsWorld::add(Rigidbody& body) {
    impl_->addBody(body);
}
void PhysicsWorld::remove(Rigidbody& body) {
    impl_->removeBody(body);
}
void PhysicsWorld::add(HingeJoint& joint) {
    impl_->addJoint(joint);
}
void PhysicsWorld::remove(HingeJoint& joint) {
    impl_->removeJoint(joint);
}

void PhysicsWorld::changed(Collider& collider) {
    if (ColliderRec* r = Impl::rec(collider))
        impl_->markDirty(*r);
}
void PhysicsWorld::changed(Rigidbody& body) {
    if (BodyRec* r = Impl::rec(body))
        impl_->markDirty(*r);
}

Vec3 PhysicsWorld::velocity(const Rigidbody& body) const {
    const BodyRec* r = Impl::rec(body);
    return r ? toVec3(r->rigid->getLinearVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::setVelocity(Rigidbody& body, const Vec3& velocity) {
    BodyRec* r = Impl::rec(body);
    // acceptsInput is asked before the kinematic test, so a value that is not finite is reported
    // even for a kinematic body.
    if (!r || !body.acceptsInput("a velocity", velocity) || r->kinematic)
        return;
    r->rigid->setLinearVelocity(toBt(velocity));
    // Bullet does not wake a sleeping body when its velocity is set.
    r->rigid->activate(true);
}

Vec3 PhysicsWorld::angularVelocity(const Rigidbody& body) const {
    const BodyRec* r = Impl::rec(body);
    return r ? toVec3(r->rigid->getAngularVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::setAngularVelocity(Rigidbody& body, const Vec3& velocity) {
    BodyRec* r = Impl::rec(body);
    if (!r || !body.acceptsInput("an angular velocity", velocity) || r->kinematic || r->frozen)
        return;
    r->rigid->setAngularVelocity(toBt(velocity));
    r->rigid->activate(true);
}

void PhysicsWorld::addForce(Rigidbody& body, const Vec3& force, int mode) {
    BodyRec* r = Impl::rec(body);
    if (!r || !body.acceptsInput("a force", force) || r->kinematic)
        return;
    // Force and Acceleration add up until the next step, and marking the body dirty makes that
    // step look at it. The other two act at once: an impulse of 10 on a mass of 2 adds 5 units per
    // second.
    switch (static_cast<ForceMode>(mode)) {
    case ForceMode::Force:
        r->pendingForce += force;
        impl_->markDirty(*r);
        break;
    case ForceMode::Acceleration:
        r->pendingAcceleration += force;
        impl_->markDirty(*r);
        break;
    case ForceMode::Impulse:
        r->rigid->setLinearVelocity(r->rigid->getLinearVelocity() + toBt(force / body.effectiveMass()));
        break;
    case ForceMode::VelocityChange:
        r->rigid->setLinearVelocity(r->rigid->getLinearVelocity() + toBt(force));
        break;
    }
    r->rigid->activate(true);
}

float PhysicsWorld::hingeAngle(const HingeJoint& joint) const {
    const JointRec* r = Impl::rec(joint);
    // A registered joint can be without a constraint, and its angle then reads 0. Bullet gives
    // radians, turned into degrees below.
    if (!r || !r->constraint)
        return 0.0f;
    return glm::degrees(r->constraint->getHingeAngle()) * kAngleSign;
}

} // namespace lantern
