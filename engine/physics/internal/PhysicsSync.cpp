// The physics world's syncing with the scene: transforms and component fields in before a step,
// the poses of dynamic bodies out after it.

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"
#include "engine/scene/FieldProblem.h"

#include <cmath>

namespace lantern {

using namespace physics;

namespace {

// Relative poses of a body's parts closer than this (world units, or basis entries) are the same.
constexpr float kPoseTolerance = 1e-5f;

bool nearlySame(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseTolerance * kPoseTolerance)
        return false;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::fabs(a.getBasis()[r][c] - b.getBasis()[r][c]) > kPoseTolerance)
                return false;
    return true;
}

} // namespace

// ---- what changed ----

void PhysicsWorld::Impl::markDirty(ColliderRec& r) {
    listOnce(dirtyColliders, r);
}

void PhysicsWorld::Impl::markDirty(BodyRec& b) {
    listOnce(dirtyBodies, b);
}

void PhysicsWorld::Impl::markBelow(const GameObject& object) {
    // A subtree with no watch has no record in it.
    if (object.transform().watchers() == 0)
        return;
    for (const auto& c : object.components()) {
        if (const auto* collider = dynamic_cast<const Collider*>(c.get())) {
            if (ColliderRec* r = rec(*collider))
                markDirty(*r);
        } else if (const auto* body = dynamic_cast<const Rigidbody*>(c.get())) {
            if (BodyRec* b = rec(*body))
                markDirty(*b);
        }
    }
    for (const auto& child : object.children())
        markBelow(*child);
}

void PhysicsWorld::Impl::syncChanged() {
    changes.take([this](Transform& t) { markBelow(t.gameObject()); });
    for (ColliderRec* r : takeInOrder(dirtyColliders, syncingColliders))
        syncCollider(*r);
    syncingColliders.clear();
    flush();
    for (BodyRec* b : takeInOrder(dirtyBodies, syncingBodies)) {
        syncBody(*b);
        if (b->frozen)
            markDirty(*b); // its turning is stopped every step
    }
    syncingBodies.clear();
}

// ---- syncing with the scene ----

std::array<float, 5> PhysicsWorld::Impl::sizeKeyOf(const ColliderRec& r) const {
    const Collider& c = *r.collider;
    const auto version = static_cast<float>(c.shapeVersion());
    if (r.character) {
        const auto& character = static_cast<const CharacterController&>(c);
        return {character.radius(), character.height(), 0.0f, 0.0f, version};
    }
    switch (r.shapeKind) {
    case ShapeKind::Box: {
        const Vec3& s = static_cast<const BoxCollider&>(c).size();
        return {s.x, s.y, s.z, 0.0f, version};
    }
    case ShapeKind::Sphere:
        return {static_cast<const SphereCollider&>(c).radius(), 0.0f, 0.0f, 0.0f, version};
    case ShapeKind::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(c);
        return {capsule.radius(), capsule.height(), static_cast<float>(capsule.direction()), 0.0f, version};
    }
    case ShapeKind::Other:
        break;
    }
    return {0.0f, 0.0f, 0.0f, 0.0f, version};
}

btTransform PhysicsWorld::Impl::worldPose(const ColliderRec& r) const {
    const Transform& t = r.collider->transform();
    // A character stands upright however its object turns.
    return toBt(t.transformPoint(r.center), r.character ? identityRotation() : t.rotation());
}

btTransform PhysicsWorld::Impl::relativePose(const ColliderRec& r, const BodyRec& b) const {
    const Transform& bt = b.component->transform();
    const Transform& ct = r.collider->transform();
    const Quat inverse = glm::inverse(bt.rotation());
    return toBt(inverse * (ct.transformPoint(r.center) - bt.position()), inverse * ct.rotation());
}

void PhysicsWorld::Impl::syncCollider(ColliderRec& r) {
    if (r.needsAttach || r.removing)
        return;
    const Collider& c = *r.collider;
    const GameObject& o = c.gameObject();
    const ChainStamp s = stampOf(o);
    const bool sameShape = (c.isTrigger() && !r.character) == r.trigger && sameBits(sizeKeyOf(r), r.sizeKey);
    // Most colliders rest: nothing to do, and nothing written.
    if (s == r.stamp && sameShape && sameBits(c.center(), r.center) && o.layer() == r.layer)
        return;
    if (s.hierarchy != r.stamp.hierarchy && findOwner(c) != r.body) {
        detach(r); // moved under another body, or out from under its own
        return;
    }
    const bool moved = s.pose != r.stamp.pose;
    const Vec3 scale = moved ? o.transform().lossyScale() : r.scale;
    const bool centerMoved = !sameBits(c.center(), r.center);
    if (!sameShape || !sameBits(scale, r.scale) || (centerMoved && (!r.shape || !isFinite(c.center())))) {
        detach(r);
        r.shapeStale = true;
        return;
    }
    if (o.layer() != r.layer)
        applyLayer(r, o.layer());
    r.stamp = s;
    r.center = c.center();
    if ((moved || centerMoved) && r.shape)
        place(r);
}

void PhysicsWorld::Impl::place(ColliderRec& r) {
    if (r.object) {
        const btTransform pose = worldPose(r);
        if (!finite(pose)) {
            detach(r);
            return;
        }
        if (pose == r.object->getWorldTransform())
            return;
        if (!r.trigger)
            wakeAround(*r.object);
        r.object->setWorldTransform(pose);
        dynamics.updateSingleAabb(r.object.get());
        if (!r.trigger)
            wakeAround(*r.object);
    } else if (r.inBody) {
        const btTransform local = relativePose(r, *r.body);
        if (!finite(local)) {
            detach(r);
            return;
        }
        if (nearlySame(local, r.local))
            return;
        r.local = local;
        if (r.body->plain == &r) {
            // Off the body's origin now: the body's shape becomes a compound at the next flush.
            r.body->compoundDirty = true;
            structureDirty = true;
            return;
        }
        btCompoundShape& shape = *r.body->compound;
        for (int i = 0; i < shape.getNumChildShapes(); ++i)
            if (shape.getChildShape(i) == r.shape.get())
                shape.updateChildTransform(i, local, true);
        if (r.body->inWorld)
            dynamics.updateSingleAabb(r.body->rigid.get());
        r.body->rigid->activate(true);
    } else {
        detach(r); // its pose was not finite when it was placed: again at the next flush
    }
}

void PhysicsWorld::Impl::applyLayer(ColliderRec& r, int layer) {
    r.layer = layer;
    r.layerBits = layerBit(layer);
    r.collideMask = settings.collisionMasks[layer];
    if (r.object) {
        dynamics.refreshBroadphaseProxy(r.object.get());
    } else if (r.inBody) {
        r.body->compoundDirty = true;
        structureDirty = true;
    }
}

void PhysicsWorld::Impl::syncBody(BodyRec& b) {
    applyFields(b, false);
    const GameObject& o = b.component->gameObject();
    const ChainStamp s = stampOf(o);
    if (s != b.stamp) {
        if (s.depth != b.stamp.depth)
            bodyOrderDirty = true;
        b.stamp = s;
        const Vec3 p = o.transform().position();
        const Quat q = o.transform().rotation();
        if (!isFinite(p) || !isFinite(q)) {
            reportProblemOnce(*b.component, b.reports, "pose", Outcome::Fallback,
                              "its transform is not finite; the body stays where it was");
        } else {
            b.reports.clear("pose");
            if (p != b.position || q != b.rotation)
                moveBody(b, p, q);
        }
    }
    if (b.pendingForce != Vec3(0.0f) || b.pendingAcceleration != Vec3(0.0f)) {
        if (!b.kinematic) {
            b.rigid->applyCentralForce(toBt(b.pendingForce + b.pendingAcceleration * b.mass));
            b.rigid->activate(true);
        }
        b.pendingForce = Vec3(0.0f);
        b.pendingAcceleration = Vec3(0.0f);
    }
    if (b.frozen)
        b.rigid->setAngularVelocity(btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::moveBody(BodyRec& b, const Vec3& p, const Quat& q) {
    b.position = p;
    b.rotation = q;
    btRigidBody& rigid = *b.rigid;
    if (b.kinematic)
        rigid.setWorldTransform(toBt(p, q)); // Bullet takes the move as its velocity, so it pushes
    else
        rigid.setCenterOfMassTransform(toBt(p, q)); // a teleport; the velocity stays
    rigid.activate(true);
    if (b.inWorld)
        dynamics.updateSingleAabb(&rigid);
}

void PhysicsWorld::Impl::applyFields(BodyRec& b, bool initial) {
    const Rigidbody& c = *b.component;
    // The same values as last time (bit for bit) change nothing, and tell nothing again.
    if (!initial && sameBits(c.mass(), b.seenMass) && sameBits(c.drag(), b.seenDrag) &&
        sameBits(c.angularDrag(), b.seenAngularDrag) && c.isKinematic() == b.kinematic &&
        c.useGravity() == b.gravity && c.freezeRotation() == b.frozen)
        return;
    // Each bad value is told once: a new one again, the same one not.
    if (initial || !sameBits(c.mass(), b.seenMass)) {
        b.seenMass = c.mass();
        b.reports.clear("mass");
    }
    if (!(std::isfinite(c.mass()) && c.mass() > 0.0f))
        reportFieldOnce(c, b.reports, Outcome::Fallback, "mass",
                        "must be above zero and finite, got {}; 1 is used instead", c.mass());
    const float mass = c.effectiveMass();
    if (initial || c.isKinematic() != b.kinematic) {
        b.mass = mass;
        setKinematic(b, c.isKinematic());
    } else if (mass != b.mass) {
        b.mass = mass;
        if (!b.kinematic)
            applyMass(b);
    }
    const float drag = checkedDamping(b, "drag", c.drag(), b.seenDrag, initial);
    const float angularDrag = checkedDamping(b, "angularDrag", c.angularDrag(), b.seenAngularDrag, initial);
    if (initial || drag != b.drag || angularDrag != b.angularDrag) {
        b.drag = drag;
        b.angularDrag = angularDrag;
        // Per second d means v' = -d v: over a step dt the speed falls by exp(-d dt), which is
        // Bullet's (1 - damping)^dt.
        b.rigid->setDamping(1.0f - std::exp(-drag), 1.0f - std::exp(-angularDrag));
    }
    if (initial || c.useGravity() != b.gravity) {
        b.gravity = c.useGravity();
        applyGravity(b);
    }
    if (initial || c.freezeRotation() != b.frozen) {
        b.frozen = c.freezeRotation();
        b.rigid->setAngularFactor(b.frozen ? 0.0f : 1.0f);
        if (b.frozen)
            b.rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
}

float PhysicsWorld::Impl::checkedDamping(BodyRec& b, const char* field, float value, float& seen,
                                         bool initial) {
    if (initial || !sameBits(value, seen)) {
        seen = value;
        b.reports.clear(field);
    }
    const bool valid = std::isfinite(value) && value >= 0.0f;
    if (!valid)
        reportFieldOnce(*b.component, b.reports, Outcome::Fallback, field,
                        "must be zero or more and finite, got {}; 0 is used instead", value);
    return valid ? value : 0.0f;
}

void PhysicsWorld::Impl::setKinematic(BodyRec& b, bool kinematic) {
    btRigidBody& rigid = *b.rigid;
    if (b.inWorld)
        dynamics.removeRigidBody(&rigid); // its lists in the world depend on the kind
    b.kinematic = kinematic;
    const int flags = rigid.getCollisionFlags() &
                      ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) {
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
        rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
        rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rigid.setCollisionFlags(flags);
        applyMass(b);
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.activate(true);
    }
    rigid.updateInertiaTensor();
    if (b.inWorld) {
        dynamics.addRigidBody(&rigid, kGroup, kMask);
        applyGravity(b);
    }
}

void PhysicsWorld::Impl::applyMass(BodyRec& b) {
    btVector3 inertia(0, 0, 0);
    if (b.compound->getNumChildShapes() > 0)
        b.compound->calculateLocalInertia(b.mass, inertia);
    else
        inertia = btVector3(1, 1, 1) * (b.mass / 6.0f); // a unit cube's, for a body with no parts
    b.rigid->setMassProps(b.mass, inertia);
    b.rigid->updateInertiaTensor();
    applyGravity(b); // Bullet keeps gravity as a force, worked out with the old mass
}

void PhysicsWorld::Impl::applyGravity(BodyRec& b) {
    btRigidBody& rigid = *b.rigid;
    if (b.gravity) {
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(toBt(settings.gravity));
    } else {
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Impl::writeBack(BodyRec& b) {
    if (!b.inWorld || b.kinematic)
        return;
    // A resting body has not moved, unless a body above it in the hierarchy moved its transform.
    if (!b.rigid->isActive() && stampOf(b.component->gameObject()) == b.stamp)
        return;
    btRigidBody& rigid = *b.rigid;
    const btTransform& pose = rigid.getWorldTransform();
    const Vec3 p = toVec3(pose.getOrigin());
    const Quat q = toQuat(pose.getRotation());
    if (!isFinite(p) || !isFinite(q)) {
        reportProblemOnce(*b.component, b.reports, "range", Outcome::Fallback,
                          "the simulation lost the body (its pose is not finite); it is put back at rest "
                          "where it was");
        rigid.setCenterOfMassTransform(toBt(b.position, b.rotation));
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
        return;
    }
    Transform& t = b.component->transform();
    // The body and its parts are where the step left them: nothing to sync for them next step.
    // Anything else below it (a body of its own, a character) is synced as after any move.
    const bool onlyItsOwn = t.watchers() == 1 + b.members.size();
    changes.setQuiet(onlyItsOwn);
    t.setPositionAndRotation(p, q);
    changes.setQuiet(false);
    // What the transform holds after its own rounding is what the next step compares with.
    b.position = t.position();
    b.rotation = t.rotation();
    b.stamp = stampOf(b.component->gameObject());
    dynamics.updateSingleAabb(&rigid);
    // The parts that only moved with the body are where the next step would find them: their
    // stamps are brought up to date, so that it passes over them.
    for (ColliderRec* m : b.members) {
        if (m == b.plain) {
            m->stamp = b.stamp;
        } else if (m->object && m->trigger) {
            place(*m);
            m->stamp = stampOf(m->collider->gameObject());
        }
    }
}

} // namespace lantern
