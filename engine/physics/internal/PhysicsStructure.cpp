// The physics world's structure: registration, which body each collider belongs to, compound
// shapes, standalone volumes and the upkeep of the broadphase.

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/BulletCallbacks.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"
#include "engine/scene/FieldProblem.h"

#include <algorithm>
#include <numeric>

namespace lantern {

using namespace physics;

namespace {

// Broadphase trees smaller than this are never rebuilt: walking them is cheap however they grew.
constexpr int kTreeRebuildLeaves = 64;
// Below this many leaves a rebuild pairs the closest bounds, above it splits at the middle (the
// pairing costs the cube of the count).
constexpr int kTreeBottomUp = 16;
// A step through 0..n-1 that visits every index once and lands far from the last one.
std::size_t scatterStride(std::size_t n) {
    std::size_t stride = n / 2 + n / 7 + 1;
    while (n > 0 && std::gcd(stride, n) != 1)
        ++stride;
    return n > 0 ? stride % n : 0;
}

ShapeKind shapeKindOf(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c))
        return ShapeKind::Box;
    if (dynamic_cast<const SphereCollider*>(&c))
        return ShapeKind::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c))
        return ShapeKind::Capsule;
    return ShapeKind::Other;
}

Volume volumeOf(const btCollisionShape& shape) {
    Volume v;
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        v.kind = ShapeKind::Box;
        v.halfExtents = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        break;
    case SPHERE_SHAPE_PROXYTYPE:
        v.kind = ShapeKind::Sphere;
        v.radius = static_cast<const btSphereShape&>(shape).getRadius();
        break;
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        v.kind = ShapeKind::Capsule;
        v.radius = capsule.getRadius();
        v.halfHeight = capsule.getHalfHeight();
        v.axis = capsule.getUpAxis();
        break;
    }
    default:
        break;
    }
    return v;
}

} // namespace

// ---- registration ----

void PhysicsWorld::Impl::addCollider(Collider& c) {
    if (ColliderRec* r = rec(c)) {
        r->removing = false; // enabled again by one of its own exit callbacks
        return;
    }
    auto r = std::make_unique<ColliderRec>();
    r->collider = &c;
    r->id = nextId++;
    r->shapeKind = shapeKindOf(c);
    r->character = dynamic_cast<const CharacterController*>(&c) != nullptr;
    r->index = colliders.size();
    c.physicsHandle_ = r.get();
    changes.watch(c.transform());
    colliders.push_back(std::move(r));
    structureDirty = true;
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
    ColliderRec* r = rec(c);
    if (!r || r->removing)
        return;
    r->removing = true;
    triggers.endPairsOf(*r); // callbacks: anything may change here
    if (!r->removing)
        return; // enabled again meanwhile
    detach(*r);
    c.physicsHandle_ = nullptr;
    changes.unwatch(c.transform());
    if (r->dirtySlot >= 0)
        dirtyColliders[static_cast<std::size_t>(r->dirtySlot)] = nullptr;
    const std::size_t i = r->index;
    colliders[i] = std::move(colliders.back());
    colliders[i]->index = i;
    colliders.pop_back();
}

void PhysicsWorld::Impl::addBody(Rigidbody& b) {
    if (rec(b))
        return;
    GameObject& o = b.gameObject();
    auto r = std::make_unique<BodyRec>();
    r->kind = PhysObject::Kind::Body;
    r->body = r.get();
    r->component = &b;
    r->compound = std::make_unique<btCompoundShape>(false); // few parts: a list beats a tree
    r->stamp = stampOf(o);
    r->position = o.transform().position();
    r->rotation = o.transform().rotation();
    if (!isFinite(r->position) || !isFinite(r->rotation)) {
        r->position = Vec3(0.0f);
        r->rotation = identityRotation();
    }
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, r->compound.get(), btVector3(1, 1, 1));
    info.m_startWorldTransform = toBt(r->position, r->rotation);
    r->rigid = pool.make(info);
    r->rigid->setUserPointer(static_cast<PhysObject*>(r.get()));
    applyFields(*r, true);
    if (!r->kinematic)
        r->rigid->setLinearVelocity(toBt(b.pendingVelocityChange_));
    b.pendingVelocityChange_ = Vec3(0.0f);
    if (!bodyOf.emplace(&o, r.get()).second)
        reportProblem(b, Outcome::NotDone, "the object has a Rigidbody already; this one moves no collider");
    b.physicsHandle_ = r.get();
    changes.watch(o.transform());
    if (r->frozen)
        markDirty(*r); // its turning is stopped every step
    r->index = bodies.size();
    bodies.push_back(std::move(r));
    structureDirty = resolveAll = bodyOrderDirty = true;
}

void PhysicsWorld::Impl::removeBody(Rigidbody& b) {
    BodyRec* r = rec(b);
    if (!r)
        return;
    for (auto& j : joints)
        if (j->a == r || j->b == r)
            dropConstraint(*j);
    for (ColliderRec* m : r->members) {
        if (m->object)
            removeStandalone(*m);
        m->inBody = false;
        m->body = nullptr;
        m->needsAttach = true;
    }
    r->members.clear();
    r->plain = nullptr;
    if (r->inWorld)
        retire(std::move(r->rigid)); // what rests on it wakes as it leaves Bullet
    if (auto it = bodyOf.find(&b.gameObject()); it != bodyOf.end() && it->second == r)
        bodyOf.erase(it);
    b.physicsHandle_ = nullptr;
    b.pendingVelocityChange_ = Vec3(0.0f);
    changes.unwatch(b.gameObject().transform());
    if (r->dirtySlot >= 0)
        dirtyBodies[static_cast<std::size_t>(r->dirtySlot)] = nullptr;
    const std::size_t i = r->index;
    bodies[i] = std::move(bodies.back());
    bodies[i]->index = i;
    bodies.pop_back();
    structureDirty = bodyOrderDirty = true;
}

void PhysicsWorld::Impl::addJoint(HingeJoint& j) {
    if (rec(j))
        return;
    auto r = std::make_unique<JointRec>();
    r->joint = &j;
    r->index = joints.size();
    j.physicsHandle_ = r.get();
    joints.push_back(std::move(r));
}

void PhysicsWorld::Impl::removeJoint(HingeJoint& j) {
    JointRec* r = rec(j);
    if (!r)
        return;
    dropConstraint(*r);
    j.physicsHandle_ = nullptr;
    const std::size_t i = r->index;
    joints[i] = std::move(joints.back());
    joints[i]->index = i;
    joints.pop_back();
}

// ---- structure ----

void PhysicsWorld::Impl::flush() {
    if (!structureDirty)
        return;
    dropLeaving();
    if (resolveAll) {
        resolveAll = false;
        for (auto& r : colliders)
            if (!r->needsAttach && !r->removing && findOwner(*r->collider) != r->body)
                detach(*r);
    }
    // In a scattered order: Bullet's trees of bounds grow one insertion at a time and degenerate
    // when the volumes come in the order of a grid (a loaded level), making each insertion slower.
    const std::size_t n = colliders.size();
    const std::size_t stride = scatterStride(n);
    for (std::size_t i = 0, at = 0; i < n; ++i, at = (at + stride) % n)
        if (ColliderRec& r = *colliders[at]; r.needsAttach && !r.removing) {
            attach(r);
            keepTreesBalanced(); // as a big batch goes in, so that each insertion stays quick
        }
    for (auto& b : bodies) {
        if (b->compoundDirty)
            rebuildCompound(*b);
        if (!b->inWorld) {
            dynamics.addRigidBody(b->rigid.get(), kGroup, kMask);
            b->inWorld = true;
            applyGravity(*b); // adding resets it to the world's
        }
    }
    if (bodyOrderDirty)
        sortBodies();
    keepTreesBalanced();
    structureDirty = false;
}

void PhysicsWorld::Impl::keepTreesBalanced() {
    // Bullet's broadphase keeps two trees of bounds, one for what moves and one for what rests, and
    // grows them one insertion at a time, which after a scene load leaves trees that ray casts
    // and pair searches walk slowly. A tree is rebuilt whole once it has grown by a quarter.
    for (int set = 0; set < 2; ++set) {
        btDbvt& tree = broadphase.m_sets[set];
        int& base = treeLeavesAtRebuild[set];
        base = std::min(base, tree.m_leaves);
        if (tree.m_leaves >= kTreeRebuildLeaves && tree.m_leaves > base + base / 4) {
            tree.optimizeTopDown(kTreeBottomUp);
            base = tree.m_leaves;
        }
    }
}

BodyRec* PhysicsWorld::Impl::findOwner(const Collider& c) const {
    if (bodyOf.empty())
        return nullptr;
    if (const ColliderRec* r = rec(c); r && r->character)
        return nullptr; // a character controller moves on its own, never as part of a body
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        if (auto it = bodyOf.find(o); it != bodyOf.end())
            return it->second;
    return nullptr;
}

void PhysicsWorld::Impl::attach(ColliderRec& r) {
    r.needsAttach = false;
    if (r.shapeStale)
        rebuildShape(r);
    const GameObject& o = r.collider->gameObject();
    r.layer = o.layer();
    r.stamp = stampOf(o);
    r.body = findOwner(*r.collider);
    if (r.body)
        r.body->members.push_back(&r);
    r.kind = r.trigger ? PhysObject::Kind::Trigger : PhysObject::Kind::Static;
    r.layerBits = layerBit(r.layer);
    r.collideMask = settings.collisionMasks[r.layer];
    if (!r.shape)
        return;
    if (r.body && !r.trigger) {
        r.local = relativePose(r, *r.body);
        if (!finite(r.local)) {
            r.collider->reportInvalid("its transform is not finite");
            return; // placed once it is finite again
        }
        r.body->compoundDirty = true;
    } else {
        makeStandalone(r);
    }
}

void PhysicsWorld::Impl::detach(ColliderRec& r) {
    if (r.object)
        removeStandalone(r);
    if (r.inBody) {
        // At once, so that the body never holds a shape that is about to go.
        BodyRec& b = *r.body;
        b.compound->removeChildShape(r.shape.get());
        if (b.plain == &r) {
            b.plain = nullptr;
            b.rigid->setCollisionShape(b.compound.get()); // empty: rebuilt at the next flush
        }
        r.inBody = false;
        b.compoundDirty = true;
    }
    if (r.body) {
        std::erase(r.body->members, &r);
        r.body = nullptr;
    }
    r.needsAttach = true;
    structureDirty = true;
}

void PhysicsWorld::Impl::rebuildShape(ColliderRec& r) {
    Collider& c = *r.collider;
    const GameObject& o = c.gameObject();
    r.shapeStale = false;
    r.trigger = c.isTrigger() && !r.character;
    r.center = c.center();
    r.sizeKey = sizeKeyOf(r);
    r.scale = o.transform().lossyScale();
    r.shape.reset();
    r.volume = Volume{};
    reportAnew(c); // a changed value is reported anew
    if (!isFinite(c.center())) {
        if (!r.character) // a character controller tells its own bad values
            c.reportInvalid(fmt::format("field 'center' must be finite, got {}", shown(c.center())));
        return;
    }
    r.shape = c.makeShape(r.scale);
    if (!r.shape)
        return;
    r.shape->setUserPointer(&r);
    r.volume = volumeOf(*r.shape);
}

void PhysicsWorld::Impl::makeStandalone(ColliderRec& r) {
    const btTransform pose = worldPose(r);
    if (!finite(pose)) {
        if (!r.character)
            r.collider->reportInvalid("its transform is not finite");
        return; // placed once it is finite again
    }
    ObjectPtr object(new btCollisionObject());
    object->setCollisionShape(r.shape.get());
    object->setUserPointer(static_cast<PhysObject*>(&r));
    int flags =
        r.body || r.character ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (r.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setWorldTransform(pose);
    // Triggers stay awake so that their overlaps with resting bodies are kept up to date, and so
    // do characters, which move without the simulation knowing.
    object->forceActivationState(r.trigger || r.character ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    dynamics.addCollisionObject(object.get(), kGroup, kMask);
    r.object = std::move(object);
    triggerObjects += r.trigger;
    if (!r.trigger)
        wakeAround(*r.object);
    reportAnew(*r.collider); // its shape is good, and now its pose: report anew if that breaks
}

void PhysicsWorld::Impl::removeStandalone(ColliderRec& r) {
    triggerObjects -= r.trigger; // what rests on a solid one wakes as it leaves Bullet
    retire(std::move(r.object));
}

void PhysicsWorld::Impl::retire(ObjectPtr object) {
    // Nothing may reach the component or the shape through it meanwhile: the pair filter and the
    // queries pass over an object without a user pointer.
    object->setUserPointer(nullptr);
    object->setCollisionShape(&nothing);
    leaving.push_back(std::move(object));
    structureDirty = true;
}

void PhysicsWorld::Impl::dropLeaving() {
    if (leaving.empty())
        return;
    std::vector<btCollisionObject*> objects;
    objects.reserve(leaving.size());
    for (const auto& o : leaving)
        objects.push_back(o.get());
    dynamics.removeObjects(objects);
    leaving.clear();
}

bool PhysicsWorld::Impl::isPlainPart(const ColliderRec& m, const BodyRec& b) {
    // Exactly at the origin: as a compound's child it would change nothing. A sphere stays a
    // child, since a compound bounds it by the box around its own turned bounds, which is larger.
    return (m.shapeKind == ShapeKind::Box || m.shapeKind == ShapeKind::Capsule) &&
           &m.collider->gameObject() == &b.component->gameObject() && m.local == btTransform::getIdentity();
}

void PhysicsWorld::Impl::rebuildCompound(BodyRec& b) {
    b.compoundDirty = false;
    btCompoundShape& shape = *b.compound;
    while (shape.getNumChildShapes() > 0)
        shape.removeChildShapeByIndex(shape.getNumChildShapes() - 1);
    b.layerBits = 0;
    b.collideMask = 0;
    std::vector<ColliderRec*>& parts = partScratch;
    parts.clear();
    for (ColliderRec* m : b.members) {
        m->inBody = false;
        if (m->trigger || !m->shape || !finite(m->local))
            continue;
        parts.push_back(m);
        b.layerBits |= layerBit(m->layer);
        b.collideMask |= m->collideMask;
    }
    // A plain body's compound still holds its part: it gives the mass its inertia, and contacts
    // between two bodies are found on the compounds (PlainBodyAlgorithm).
    for (ColliderRec* m : parts)
        shape.addChildShape(m->local, m->shape.get());
    b.plain = parts.size() == 1 && isPlainPart(*parts[0], b) ? parts[0] : nullptr;
    b.rigid->setCollisionShape(b.plain ? b.plain->shape.get() : &shape);
    for (ColliderRec* m : parts) {
        m->inBody = true;
        reportAnew(*m->collider);
    }
    shape.recalculateLocalAabb();
    if (!b.kinematic)
        applyMass(b);
    if (b.inWorld)
        dynamics.refreshBroadphaseProxy(b.rigid.get()); // drops pairs made with the old parts
    b.rigid->activate(true);
}

void PhysicsWorld::Impl::sortBodies() {
    bodyOrderDirty = false;
    std::stable_sort(bodies.begin(), bodies.end(),
                     [](const auto& a, const auto& b) { return a->stamp.depth < b->stamp.depth; });
    for (std::size_t i = 0; i < bodies.size(); ++i)
        bodies[i]->index = i;
}

void PhysicsWorld::Impl::wakeAround(const btCollisionObject& object) {
    btVector3 lo;
    btVector3 hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    Waker waker;
    broadphase.aabbTest(lo, hi, waker);
}

} // namespace lantern
