#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PairRules.h"
#include "engine/physics/internal/PhysicsRecords.h"
#include "engine/physics/internal/RayShapes.h"
#include "engine/physics/internal/SweptDynamicsWorld.h"
#include "engine/physics/internal/TriggerPairs.h"
#include "engine/scene/GameObject.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

namespace lantern {

using namespace physics;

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
    return ((collisionMasks[a] >> b) & 1u) && ((collisionMasks[b] >> a) & 1u);
}

namespace {

// Every collision object is in one broadphase group that collides with all: the pair filter below
// decides, from what the objects' user pointers say.
constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;
// A ray with no end is cut where it leaves everything there is, plus this, in world units.
constexpr float kRayBeyondWorld = 1.0f;
// The broadphase keeps only bounds that start strictly before the ray's end: it is given a ray
// this much longer (relative, plus absolute in world units), the exact tests the true length.
constexpr float kBroadphaseSlack = 1e-4f;
// Broadphase trees smaller than this are never rebuilt: walking them is cheap however they grew.
constexpr int kTreeRebuildLeaves = 64;
// Below this many leaves a rebuild pairs the closest bounds, above it splits at the middle (the
// pairing costs the cube of the count).
constexpr int kTreeBottomUp = 16;
// Relative poses of a body's parts closer than this (world units, or basis entries) are the same.
constexpr float kPoseTolerance = 1e-5f;
// A step through 0..n-1 that visits every index once and lands far from the last one.
std::size_t scatterStride(std::size_t n) {
    std::size_t stride = n / 2 + n / 7 + 1;
    while (n > 0 && std::gcd(stride, n) != 1)
        ++stride;
    return n > 0 ? stride % n : 0;
}

std::uint32_t layerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

ChainStamp stampOf(const GameObject& object) {
    ChainStamp s{0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0};
    for (const GameObject* o = &object; o; o = o->parent()) {
        const auto address = reinterpret_cast<std::uintptr_t>(o);
        s.hierarchy = mix(s.hierarchy, address);
        s.pose = mix(mix(s.pose, address), o->transform().version());
        ++s.depth;
    }
    return s;
}

bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool sameBits(const Vec3& a, const Vec3& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}
template <std::size_t N> bool sameBits(const std::array<float, N>& a, const std::array<float, N>& b) {
    for (std::size_t i = 0; i < N; ++i)
        if (!sameBits(a[i], b[i]))
            return false;
    return true;
}

bool nearlySame(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseTolerance * kPoseTolerance)
        return false;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::fabs(a.getBasis()[r][c] - b.getBasis()[r][c]) > kPoseTolerance)
                return false;
    return true;
}

bool finite(const btTransform& t) {
    return isFinite(toVec3(t.getOrigin())) && isFinite(toQuat(t.getRotation()));
}

std::string text(const Vec3& v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysObject* a = physObjectOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const PhysObject* b = physObjectOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        return a && b && mayInteract(*a, *b);
    }
};

// Bullet's hinge angle, with the frames made as below, is the body's own turn about the axis in
// the engine's sense; kept as a factor so that the limits and the angle read stay in step.
constexpr float kAngleSign = 1.0f;

// Per part of a body: the layers of the two colliders themselves (a body's parts may sit on
// objects of different layers).
bool childShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ra = static_cast<const ColliderRec*>(a->getUserPointer());
    const auto* rb = static_cast<const ColliderRec*>(b->getUserPointer());
    if (!ra || !rb)
        return true;
    const std::uint32_t aMask = ra->collideMask;
    const std::uint32_t bMask = rb->collideMask;
    return (layerBit(ra->layer) & bMask) && (layerBit(rb->layer) & aMask);
}

// Wakes the dynamic bodies whose bounds meet a volume that moves or goes: Bullet leaves a resting
// body asleep when its support is taken away.
struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (auto* body = btRigidBody::upcast(object); body && !body->isStaticOrKinematicObject())
            body->activate(true);
        return true;
    }
};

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

// The closest volume a ray enters, over the broadphase's candidates. Nothing is allocated.
struct RayQuery : btBroadphaseRayCallback {
    btVector3 from;
    btVector3 dir;
    float length = 0.0f;
    std::uint32_t mask = 0;
    bool hitTriggers = true;
    const ColliderRec* ignore = nullptr;
    ColliderRec* hit = nullptr;
    float distance = 0.0f;
    btVector3 normal{0, 0, 0};

    RayQuery(const btVector3& origin, const btVector3& direction, float reach)
        : from(origin), dir(direction) {
        length = reach;
        for (int i = 0; i < 3; ++i)
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        for (int i = 0; i < 3; ++i)
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        m_lambda_max = reach + kBroadphaseSlack * (1.0f + reach);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysObject* p = physObjectOf(object);
        if (!p || !(p->layerBits & mask))
            return true;
        if (p->kind == PhysObject::Kind::Body) {
            const auto& body = static_cast<const BodyRec&>(*p);
            for (ColliderRec* part : body.members)
                if (part->inCompound)
                    test(*part, object->getWorldTransform() * part->local);
        } else {
            test(static_cast<ColliderRec&>(const_cast<PhysObject&>(*p)), object->getWorldTransform());
        }
        return true;
    }

    void test(ColliderRec& rec, const btTransform& pose) {
        if (rec.removing || &rec == ignore || !(layerBit(rec.layer) & mask) || (rec.trigger && !hitTriggers))
            return;
        const btMatrix3x3& basis = pose.getBasis();
        const btVector3 o = (from - pose.getOrigin()) * basis; // into the volume's frame
        const btVector3 d = dir * basis;
        float t = 0.0f;
        btVector3 n;
        if (rayEnters(rec.volume, o, d, hit ? distance : length, t, n) && (!hit || t < distance)) {
            hit = &rec;
            distance = t;
            normal = basis * n;
        }
    }
};

} // namespace

struct PhysicsWorld::Impl {
    Impl(Log& l, const PhysicsSettings& s);
    ~Impl();

    Log& log;
    const PhysicsSettings& settings;

    PairFilter filter; // before the world, which holds on to it
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SweptDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<std::unique_ptr<BodyRec>> bodies; // shallower objects first, for write-back
    std::vector<std::unique_ptr<JointRec>> joints;
    std::unordered_map<const GameObject*, BodyRec*> bodyOf;
    TriggerPairs triggers;
    std::uint64_t nextId = 1;
    bool structureDirty = false; // something waits for flush()
    bool resolveAll = false;     // a body came: colliders below it may belong to it now
    bool bodyOrderDirty = false;
    bool reportedBadRay = false;
    bool reportedBadCapsule = false;
    int treeLeavesAtRebuild[2] = {0,
                                  0}; // the broadphase trees' sizes when last rebuilt (or since, the least)

    static ColliderRec* rec(const Collider& c) { return static_cast<ColliderRec*>(c.physicsHandle_); }
    static BodyRec* rec(const Rigidbody& b) { return static_cast<BodyRec*>(b.physicsHandle_); }
    static JointRec* rec(const HingeJoint& j) { return static_cast<JointRec*>(j.physicsHandle_); }

    // ---- registration ----
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    void addJoint(HingeJoint& j);
    void removeJoint(HingeJoint& j);

    // ---- structure ----
    void flush();
    BodyRec* findOwner(const Collider& c) const;
    void attach(ColliderRec& r);
    void detach(ColliderRec& r);
    void rebuildShape(ColliderRec& r);
    void makeStandalone(ColliderRec& r);
    void removeStandalone(ColliderRec& r);
    void rebuildCompound(BodyRec& b);
    void sortBodies();
    void keepTreesBalanced();
    void wakeAround(const btCollisionObject& object);

    // ---- syncing with the scene ----
    std::array<float, 5> sizeKeyOf(const ColliderRec& r) const;
    btTransform worldPose(const ColliderRec& r) const;
    btTransform relativePose(const ColliderRec& r, const BodyRec& b) const;
    void syncCollider(ColliderRec& r);
    void place(ColliderRec& r);
    void applyLayer(ColliderRec& r, int layer);
    void syncBody(BodyRec& b);
    void moveBody(BodyRec& b, const Vec3& position, const Quat& rotation);
    void applyFields(BodyRec& b, bool initial);
    float checkedDamping(BodyRec& b, const char* field, float value, std::uint32_t& seen, bool initial);
    void setKinematic(BodyRec& b, bool kinematic);
    void applyMass(BodyRec& b);
    void applyGravity(BodyRec& b);
    void writeBack(BodyRec& b);
    void buildJoint(JointRec& j);
    void syncJoint(JointRec& j);
    void applyLimits(JointRec& j);
    void dropConstraint(JointRec& j);

    // ---- the step and queries ----
    void step(float dt);
    void scanTriggers();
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
    void settingsChanged();
};

PhysicsWorld::Impl::Impl(Log& l, const PhysicsSettings& s) : log(l), settings(s) {
    dynamics.setGravity(toBt(settings.gravity));
    // Static volumes are put to sleep and their bounds updated when they move, not every step.
    dynamics.setForceUpdateAllAabbs(false);
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    gCompoundChildShapePairCallback = &childShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = &childShapesMayTouch;
}

PhysicsWorld::Impl::~Impl() {
    // Whatever is still registered leaves without callbacks: the components may be half gone.
    triggers.clear();
    for (auto& j : joints) {
        if (j->constraint)
            dynamics.removeConstraint(j->constraint.get());
        j->joint->physicsHandle_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld)
            dynamics.removeRigidBody(b->rigid.get());
        b->component->physicsHandle_ = nullptr;
    }
    for (auto& c : colliders) {
        if (c->object)
            dynamics.removeCollisionObject(c->object.get());
        c->collider->physicsHandle_ = nullptr;
    }
    joints.clear();
    bodies.clear();
    colliders.clear();
}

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
    r->id = nextId++;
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
    r->rigid = std::make_unique<btRigidBody>(info);
    r->rigid->setUserPointer(static_cast<PhysObject*>(r.get()));
    applyFields(*r, true);
    if (!r->kinematic)
        r->rigid->setLinearVelocity(toBt(b.pendingVelocityChange_));
    b.pendingVelocityChange_ = Vec3(0.0f);
    if (!bodyOf.emplace(&o, r.get()).second)
        log.warning("Rigidbody on '{}': the object has a Rigidbody already; this one moves no collider.",
                    o.path());
    b.physicsHandle_ = r.get();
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
        m->inCompound = false;
        m->body = nullptr;
        m->needsAttach = true;
    }
    r->members.clear();
    if (r->inWorld) {
        wakeAround(*r->rigid);
        dynamics.removeRigidBody(r->rigid.get());
    }
    if (auto it = bodyOf.find(&b.gameObject()); it != bodyOf.end() && it->second == r)
        bodyOf.erase(it);
    b.physicsHandle_ = nullptr;
    b.pendingVelocityChange_ = Vec3(0.0f);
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
    if (r.inCompound) {
        // At once, so that the compound never holds a shape that is about to go.
        r.body->compound->removeChildShape(r.shape.get());
        r.inCompound = false;
        r.body->compoundDirty = true;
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
    r.trigger = c.isTrigger && !r.character;
    r.center = c.center;
    r.sizeKey = sizeKeyOf(r);
    r.scale = o.transform().lossyScale();
    r.shape.reset();
    r.volume = Volume{};
    c.reported_ = false; // a changed value is reported anew
    if (!isFinite(c.center)) {
        if (!r.character) // a character controller tells its own bad values
            c.reportInvalid(fmt::format("field 'center' must be finite, got {}", text(c.center)));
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
    auto object = std::make_unique<btCollisionObject>();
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
    if (!r.trigger)
        wakeAround(*r.object);
    r.collider->reported_ = false; // its shape is good, and now its pose: report anew if that breaks
}

void PhysicsWorld::Impl::removeStandalone(ColliderRec& r) {
    if (!r.trigger)
        wakeAround(*r.object);
    dynamics.removeCollisionObject(r.object.get());
    r.object.reset();
}

void PhysicsWorld::Impl::rebuildCompound(BodyRec& b) {
    b.compoundDirty = false;
    btCompoundShape& shape = *b.compound;
    while (shape.getNumChildShapes() > 0)
        shape.removeChildShapeByIndex(shape.getNumChildShapes() - 1);
    b.layerBits = 0;
    b.collideMask = 0;
    for (ColliderRec* m : b.members) {
        m->inCompound = false;
        if (m->trigger || !m->shape || !finite(m->local))
            continue;
        shape.addChildShape(m->local, m->shape.get());
        m->inCompound = true;
        m->collider->reported_ = false;
        b.layerBits |= layerBit(m->layer);
        b.collideMask |= m->collideMask;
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

// ---- syncing with the scene ----

std::array<float, 5> PhysicsWorld::Impl::sizeKeyOf(const ColliderRec& r) const {
    const Collider& c = *r.collider;
    const auto version = static_cast<float>(c.shapeVersion());
    if (r.character) {
        const auto& character = static_cast<const CharacterController&>(c);
        return {character.radius, character.height, 0.0f, 0.0f, version};
    }
    switch (r.shapeKind) {
    case ShapeKind::Box: {
        const Vec3& s = static_cast<const BoxCollider&>(c).size;
        return {s.x, s.y, s.z, 0.0f, version};
    }
    case ShapeKind::Sphere:
        return {static_cast<const SphereCollider&>(c).radius, 0.0f, 0.0f, 0.0f, version};
    case ShapeKind::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(c);
        return {capsule.radius, capsule.height, static_cast<float>(capsule.direction), 0.0f, version};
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
    if (s.hierarchy != r.stamp.hierarchy && findOwner(c) != r.body) {
        detach(r); // moved under another body, or out from under its own
        return;
    }
    const bool moved = s.pose != r.stamp.pose;
    const Vec3 scale = moved ? o.transform().lossyScale() : r.scale;
    const bool centerMoved = !sameBits(c.center, r.center);
    if ((c.isTrigger && !r.character) != r.trigger || !sameBits(sizeKeyOf(r), r.sizeKey) ||
        !sameBits(scale, r.scale) || (centerMoved && (!r.shape || !isFinite(c.center)))) {
        detach(r);
        r.shapeStale = true;
        return;
    }
    if (o.layer() != r.layer)
        applyLayer(r, o.layer());
    r.stamp = s;
    r.center = c.center;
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
    } else if (r.inCompound) {
        const btTransform local = relativePose(r, *r.body);
        if (!finite(local)) {
            detach(r);
            return;
        }
        if (nearlySame(local, r.local))
            return;
        r.local = local;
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
    } else if (r.inCompound) {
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
            if (!b.reportedPose)
                log.warning("Rigidbody on '{}': its transform is not finite; the body stays where it was.",
                            o.path());
            b.reportedPose = true;
        } else {
            b.reportedPose = false;
            if (p != b.position || q != b.rotation)
                moveBody(b, p, q);
        }
    }
    if (!b.kinematic && (b.pendingForce != Vec3(0.0f) || b.pendingAcceleration != Vec3(0.0f))) {
        b.rigid->applyCentralForce(toBt(b.pendingForce + b.pendingAcceleration * b.mass));
        b.rigid->activate(true);
    }
    b.pendingForce = Vec3(0.0f);
    b.pendingAcceleration = Vec3(0.0f);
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
    const std::uint32_t massBits = std::bit_cast<std::uint32_t>(c.mass);
    if (initial || massBits != b.seenMass) {
        b.seenMass = massBits;
        if (!(std::isfinite(c.mass) && c.mass > 0.0f))
            log.warning(
                "Rigidbody on '{}': field 'mass' must be above zero and finite, got {}; 1 is used instead.",
                c.gameObject().path(), c.mass);
    }
    const float mass = c.effectiveMass();
    if (initial || c.isKinematic != b.kinematic) {
        b.mass = mass;
        setKinematic(b, c.isKinematic);
    } else if (mass != b.mass) {
        b.mass = mass;
        if (!b.kinematic)
            applyMass(b);
    }
    const float drag = checkedDamping(b, "drag", c.drag, b.seenDrag, initial);
    const float angularDrag = checkedDamping(b, "angularDrag", c.angularDrag, b.seenAngularDrag, initial);
    if (initial || drag != b.drag || angularDrag != b.angularDrag) {
        b.drag = drag;
        b.angularDrag = angularDrag;
        // Per second d means v' = -d v: over a step dt the speed falls by exp(-d dt), which is
        // Bullet's (1 - damping)^dt.
        b.rigid->setDamping(1.0f - std::exp(-drag), 1.0f - std::exp(-angularDrag));
    }
    if (initial || c.useGravity != b.gravity) {
        b.gravity = c.useGravity;
        applyGravity(b);
    }
    if (initial || c.freezeRotation != b.frozen) {
        b.frozen = c.freezeRotation;
        b.rigid->setAngularFactor(b.frozen ? 0.0f : 1.0f);
        if (b.frozen)
            b.rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
}

float PhysicsWorld::Impl::checkedDamping(BodyRec& b, const char* field, float value, std::uint32_t& seen,
                                         bool initial) {
    const bool valid = std::isfinite(value) && value >= 0.0f;
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    if ((initial || bits != seen) && !valid)
        log.warning(
            "Rigidbody on '{}': field '{}' must be zero or more and finite, got {}; 0 is used instead.",
            b.component->gameObject().path(), field, value);
    seen = bits;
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
        if (!b.reportedRange) {
            b.reportedRange = true;
            log.warning(
                "Rigidbody on '{}': the simulation lost the body (its pose is not finite); it is put back "
                "at rest where it was.",
                b.component->gameObject().path());
        }
        rigid.setCenterOfMassTransform(toBt(b.position, b.rotation));
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
        return;
    }
    Transform& t = b.component->transform();
    t.setPositionAndRotation(p, q);
    // What the transform holds after its own rounding is what the next step compares with.
    b.position = t.position();
    b.rotation = t.rotation();
    b.stamp = stampOf(b.component->gameObject());
    dynamics.updateSingleAabb(&rigid);
    for (ColliderRec* m : b.members)
        if (m->object && m->trigger)
            place(*m);
}

void PhysicsWorld::Impl::buildJoint(JointRec& j) {
    HingeJoint& h = *j.joint;
    const GameObject& o = h.gameObject();
    auto report = [&](const std::string& problem) {
        if (j.reports.first(problem))
            log.warning("HingeJoint on '{}': {}; the joint holds nothing.", o.path(), problem);
    };
    auto own = bodyOf.find(&o);
    if (own == bodyOf.end()) {
        report("the object has no live Rigidbody");
        return;
    }
    BodyRec* a = own->second;
    BodyRec* b = nullptr;
    if (h.connectedBody.assigned()) {
        Rigidbody* connected = h.connectedBody.get();
        if (!connected) {
            report("field 'connectedBody' refers to a destroyed Rigidbody");
            return;
        }
        b = rec(*connected);
        if (!b || !b->inWorld)
            return; // waits until the connected body is live
        if (b == a) {
            report("field 'connectedBody' is the object's own Rigidbody");
            return;
        }
    }
    if (!isFinite(h.anchor)) {
        report(fmt::format("field 'anchor' must be finite, got {}", text(h.anchor)));
        return;
    }
    if (!isFinite(h.axis) || glm::length(h.axis) < 1e-6f) {
        report(fmt::format("field 'axis' must be a finite direction that is not zero, got {}", text(h.axis)));
        return;
    }
    j.reports = ReportOnce{};
    const Transform& t = h.transform();
    const btVector3 pivot = toBt(t.transformPoint(h.anchor));
    const btVector3 axis = toBt(glm::normalize(t.rotation() * glm::normalize(h.axis)));
    btVector3 x;
    btVector3 y;
    btPlaneSpace1(axis, x, y);
    btTransform frame;
    frame.setOrigin(pivot);
    frame.getBasis().setValue(x.x(), y.x(), axis.x(), x.y(), y.y(), axis.y(), x.z(), y.z(), axis.z());
    // Both frames are the same world frame now: the angle is measured from this pose.
    const btTransform inA = a->rigid->getWorldTransform().inverse() * frame;
    if (b) {
        const btTransform inB = b->rigid->getWorldTransform().inverse() * frame;
        j.constraint = std::make_unique<btHingeConstraint>(*a->rigid, *b->rigid, inA, inB);
    } else {
        j.constraint = std::make_unique<btHingeConstraint>(*a->rigid, inA);
    }
    j.a = a;
    j.b = b;
    j.anchor = h.anchor;
    j.axis = h.axis;
    j.connected = h.connectedBody.get();
    applyLimits(j);
    dynamics.addConstraint(j.constraint.get(), true);
    a->rigid->activate(true);
    if (b)
        b->rigid->activate(true);
}

void PhysicsWorld::Impl::syncJoint(JointRec& j) {
    const HingeJoint& h = *j.joint;
    if (j.constraint &&
        (!sameBits(h.anchor, j.anchor) || !sameBits(h.axis, j.axis) || h.connectedBody.get() != j.connected))
        dropConstraint(j);
    if (!j.constraint) {
        buildJoint(j);
        return;
    }
    if (h.useLimits != j.useLimits || !sameBits(h.minAngle, j.minAngle) || !sameBits(h.maxAngle, j.maxAngle))
        applyLimits(j);
}

void PhysicsWorld::Impl::applyLimits(JointRec& j) {
    const HingeJoint& h = *j.joint;
    j.useLimits = h.useLimits;
    j.minAngle = h.minAngle;
    j.maxAngle = h.maxAngle;
    if (!h.useLimits) {
        j.constraint->setLimit(1.0f, -1.0f); // a low limit above the high one: free
        return;
    }
    float lo = h.minAngle;
    float hi = h.maxAngle;
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        if (j.reports.first("limits"))
            log.warning(
                "HingeJoint on '{}': fields 'minAngle' and 'maxAngle' must be finite, got {} and {}; the "
                "hinge swings free.",
                h.gameObject().path(), lo, hi);
        j.constraint->setLimit(1.0f, -1.0f);
        return;
    }
    if (lo > hi) {
        if (j.reports.first("order"))
            log.warning(
                "HingeJoint on '{}': field 'minAngle' ({}) is above 'maxAngle' ({}); they are swapped.",
                h.gameObject().path(), lo, hi);
        std::swap(lo, hi);
    }
    lo = std::clamp(lo, -180.0f, 180.0f);
    hi = std::clamp(hi, -180.0f, 180.0f);
    const float a = glm::radians(lo) * kAngleSign;
    const float b = glm::radians(hi) * kAngleSign;
    j.constraint->setLimit(std::min(a, b), std::max(a, b));
}

void PhysicsWorld::Impl::dropConstraint(JointRec& j) {
    if (j.constraint) {
        dynamics.removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    j.a = nullptr;
    j.b = nullptr;
}

// ---- the step and queries ----

void PhysicsWorld::Impl::step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt))
        return;
    // Indices: a collider's sync may detach it, which never reorders the list.
    for (std::size_t i = 0; i < colliders.size(); ++i)
        syncCollider(*colliders[i]);
    flush();
    for (std::size_t i = 0; i < bodies.size(); ++i)
        syncBody(*bodies[i]);
    if (bodyOrderDirty)
        sortBodies();
    for (std::size_t i = 0; i < joints.size(); ++i)
        syncJoint(*joints[i]);

    dynamics.stepSimulation(dt, 0, dt);
    keepTreesBalanced(); // resting volumes move to the resting tree during the step

    for (std::size_t i = 0; i < bodies.size(); ++i)
        writeBack(*bodies[i]);
    scanTriggers();
    triggers.dispatch();
}

namespace {
ColliderRec* colliderAt(PhysObject& p, int childIndex) {
    if (p.kind != PhysObject::Kind::Body)
        return static_cast<ColliderRec*>(&p);
    const btCompoundShape& shape = *static_cast<BodyRec&>(p).compound;
    if (childIndex < 0 || childIndex >= shape.getNumChildShapes())
        return nullptr;
    return static_cast<ColliderRec*>(shape.getChildShape(childIndex)->getUserPointer());
}
} // namespace

void PhysicsWorld::Impl::scanTriggers() {
    triggers.beginStep();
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
            ColliderRec* ca = colliderAt(*a, point.m_index0);
            ColliderRec* cb = colliderAt(*b, point.m_index1);
            if (!ca || !cb)
                continue;
            if (ca->trigger)
                triggers.observe(*ca, *cb);
            if (cb->trigger)
                triggers.observe(*cb, *ca);
        }
    }
}

float PhysicsWorld::Impl::reachFrom(const btVector3& from) const {
    // Beyond the farthest corner of everything there is, nothing can be hit.
    btVector3 lo;
    btVector3 hi;
    broadphase.getBroadphaseAabb(lo, hi);
    btVector3 farthest;
    for (int i = 0; i < 3; ++i)
        farthest[i] = std::max(std::fabs(from[i] - lo[i]), std::fabs(from[i] - hi[i]));
    return farthest.length() + kRayBeyondWorld;
}

RaycastHit PhysicsWorld::Impl::hitOn(ColliderRec& rec, const Vec3& point, const Vec3& normal,
                                     float distance) const {
    RaycastHit hit;
    hit.collider = rec.collider;
    hit.gameObject = &hit.collider->gameObject();
    hit.rigidbody = rec.body ? rec.body->component : nullptr;
    hit.distance = distance;
    hit.point = point;
    hit.normal = normal;
    return hit;
}

std::optional<RaycastHit> PhysicsWorld::Impl::raycast(const Ray& ray, float maxDistance, std::uint32_t mask,
                                                      bool hitTriggers, const Collider* ignore) {
    const float length = glm::length(ray.direction);
    if (!isFinite(ray.origin) || !isFinite(ray.direction) || !(length > 1e-6f) || std::isnan(maxDistance)) {
        if (!reportedBadRay) {
            reportedBadRay = true;
            log.warning(
                "A ray cast from {} along {} up to {} hits nothing: a ray needs a finite origin and distance "
                "and a direction that is finite and not zero.",
                text(ray.origin), text(ray.direction), maxDistance);
        }
        return std::nullopt;
    }
    if (!(maxDistance > 0.0f))
        return std::nullopt;
    flush();

    const btVector3 from = toBt(ray.origin);
    const btVector3 dir = toBt(ray.direction / length);
    RayQuery query(from, dir, std::min(maxDistance, reachFrom(from)));
    query.mask = mask;
    query.hitTriggers = hitTriggers;
    query.ignore = ignore ? rec(*ignore) : nullptr;
    broadphase.rayTest(from, from + dir * query.m_lambda_max, query);
    if (!query.hit)
        return std::nullopt;
    return hitOn(*query.hit, ray.origin + toVec3(dir) * query.distance, toVec3(query.normal), query.distance);
}

namespace {

// Whether a collision object is a solid that a capsule query on `mask` may meet, at all (a body
// is looked at part by part once it is met).
bool solidFor(const btCollisionObject& object, std::uint32_t mask, const PhysObject* ignore) {
    const PhysObject* p = physObjectOf(&object);
    return p && p != ignore && object.hasContactResponse() && p->kind != PhysObject::Kind::Trigger &&
           (p->layerBits & mask);
}

// The part of a collision object that a query met, if it counts.
ColliderRec* partFor(const btCollisionObject& object, int childIndex, std::uint32_t mask,
                     const ColliderRec* ignore) {
    PhysObject* p = physObjectOf(&object);
    ColliderRec* part = p ? colliderAt(*p, childIndex) : nullptr;
    if (!part && p && p->kind == PhysObject::Kind::Body) {
        // Bullet did not say which part: the body's first solid one stands for it.
        for (ColliderRec* m : static_cast<BodyRec*>(p)->members)
            if (m->inCompound) {
                part = m;
                break;
            }
    }
    if (!part || part == ignore || part->removing || part->trigger || !(layerBit(part->layer) & mask))
        return nullptr;
    return part;
}

struct CapsuleSweep : btCollisionWorld::ClosestConvexResultCallback {
    std::uint32_t mask = 0;
    const ColliderRec* ignore = nullptr;
    ColliderRec* part = nullptr;

    using ClosestConvexResultCallback::ClosestConvexResultCallback;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return solidFor(*static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, ignore);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* hit = partFor(*result.m_hitCollisionObject, child, mask, ignore);
        if (!hit)
            return m_closestHitFraction;
        const btVector3 normal = normalInWorld ? result.m_hitNormalLocal
                                               : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                     result.m_hitNormalLocal;
        // Leaving or sliding along a surface it touches is not meeting it.
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0.0f)
            return m_closestHitFraction;
        part = hit;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
    }
};

struct CapsuleContacts : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    std::uint32_t mask = 0;
    const ColliderRec* ignore = nullptr;
    float tolerance = 0.0f;
    std::vector<CapsuleOverlap>* out = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return solidFor(*static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, ignore);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        const float depth = -point.getDistance();
        if (!(depth > tolerance))
            return 0.0f;
        // Bullet's normal points from b to a: the probe goes out along it when it is a.
        const bool probeIsA = a->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeIsA ? b : a;
        ColliderRec* part = partFor(*other->getCollisionObject(), probeIsA ? indexB : indexA, mask, ignore);
        if (!part)
            return 0.0f;
        const Vec3 normal = toVec3(probeIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
        if (!isFinite(normal) || glm::length(normal) < 0.5f)
            return 0.0f;
        for (CapsuleOverlap& o : *out)
            if (o.collider == part->collider) {
                if (depth > o.depth)
                    o = {part->collider, glm::normalize(normal), depth};
                return 0.0f;
            }
        out->push_back({part->collider, glm::normalize(normal), depth});
        return 0.0f;
    }
};

std::unique_ptr<btCapsuleShape> uprightCapsule(float radius, float height) {
    // Bullet's height is the distance between the cap centres.
    return std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2.0f * radius));
}

} // namespace

bool PhysicsWorld::Impl::validCapsule(const char* query, const Vec3& center, float radius, float height) {
    if (isFinite(center) && std::isfinite(radius) && radius > 0.0f && std::isfinite(height) && height >= 0.0f)
        return true;
    if (!reportedBadCapsule) {
        reportedBadCapsule = true;
        log.warning(
            "A capsule {} at {} with radius {} and height {} finds nothing: it needs a finite centre, a "
            "radius above zero and a height of zero or more.",
            query, text(center), radius, height);
    }
    return false;
}

std::optional<RaycastHit> PhysicsWorld::Impl::capsuleCast(const Vec3& center, float radius, float height,
                                                          const Vec3& direction, float maxDistance,
                                                          std::uint32_t mask, const Collider* ignore) {
    if (!validCapsule("cast", center, radius, height))
        return std::nullopt;
    const float length = glm::length(direction);
    if (!isFinite(direction) || !(length > 1e-6f) || std::isnan(maxDistance)) {
        if (!reportedBadCapsule) {
            reportedBadCapsule = true;
            log.warning(
                "A capsule cast from {} along {} up to {} finds nothing: it needs a direction that is finite "
                "and not zero, and a distance.",
                text(center), text(direction), maxDistance);
        }
        return std::nullopt;
    }
    if (!(maxDistance > 0.0f))
        return std::nullopt;
    flush();

    const btVector3 from = toBt(center);
    const btVector3 dir = toBt(direction / length);
    const float reach = std::min(maxDistance, reachFrom(from) + radius + height);
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), from + dir * reach);
    const auto shape = uprightCapsule(radius, height);
    CapsuleSweep sweep(start.getOrigin(), end.getOrigin());
    sweep.mask = mask;
    sweep.ignore = ignore ? rec(*ignore) : nullptr;
    dynamics.convexSweepTest(shape.get(), start, end, sweep);
    if (!sweep.hasHit() || !sweep.part)
        return std::nullopt;
    const float distance = sweep.m_closestHitFraction * reach;
    return hitOn(*sweep.part, toVec3(sweep.m_hitPointWorld), glm::normalize(toVec3(sweep.m_hitNormalWorld)),
                 distance);
}

void PhysicsWorld::Impl::capsuleOverlaps(const Vec3& center, float radius, float height, std::uint32_t mask,
                                         const Collider* ignore, float tolerance,
                                         std::vector<CapsuleOverlap>& out) {
    out.clear();
    if (!validCapsule("overlap test", center, radius, height))
        return;
    flush();
    const auto shape = uprightCapsule(radius, height);
    btCollisionObject probe;
    probe.setCollisionShape(shape.get());
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    CapsuleContacts contacts;
    contacts.probe = &probe;
    contacts.mask = mask;
    contacts.ignore = ignore ? rec(*ignore) : nullptr;
    contacts.tolerance = std::max(0.0f, tolerance);
    contacts.out = &out;
    dynamics.contactTest(&probe, contacts);
}

void PhysicsWorld::Impl::settingsChanged() {
    dynamics.setGravity(toBt(settings.gravity));
    for (auto& b : bodies) {
        applyGravity(*b);
        b->rigid->activate(true);
        b->compoundDirty = true; // the parts' masks go into the body's
    }
    for (auto& r : colliders) {
        r->collideMask = settings.collisionMasks[r->layer];
        if (r->object)
            dynamics.refreshBroadphaseProxy(r->object.get());
    }
    structureDirty = true;
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(World&, Log& log, const TagsAndLayers&) {
    // Made here rather than in the member list: the world reads settings_, declared after impl_.
    impl_ = std::make_unique<Impl>(log, settings_);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setSettings(const PhysicsSettings& settings) {
    const Vec3 gravity = settings_.gravity;
    settings_ = settings;
    if (!isFinite(settings_.gravity)) {
        impl_->log.warning("Physics gravity {} is not finite; it stays {}.", text(settings.gravity),
                           text(gravity));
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

Vec3 PhysicsWorld::velocity(const Rigidbody& body) const {
    const BodyRec* r = Impl::rec(body);
    return r ? toVec3(r->rigid->getLinearVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::setVelocity(Rigidbody& body, const Vec3& velocity) {
    BodyRec* r = Impl::rec(body);
    if (!r || !body.acceptsInput("a velocity", velocity) || r->kinematic)
        return;
    r->rigid->setLinearVelocity(toBt(velocity));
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
    switch (static_cast<ForceMode>(mode)) {
    case ForceMode::Force:
        r->pendingForce += force;
        break;
    case ForceMode::Acceleration:
        r->pendingAcceleration += force;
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
    if (!r || !r->constraint)
        return 0.0f;
    return glm::degrees(r->constraint->getHingeAngle()) * kAngleSign;
}

} // namespace lantern
