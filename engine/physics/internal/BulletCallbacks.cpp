#include "engine/physics/internal/BulletCallbacks.h"

#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PairRules.h"
#include "engine/physics/internal/RayShapes.h"

namespace lantern::physics {

namespace {

// The broadphase keeps only bounds that start strictly before the ray's end: it is given a ray
// this much longer (relative, plus absolute in world units), the exact tests the true length.
constexpr float kBroadphaseSlack = 1e-4f;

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
            if (m->inBody) {
                part = m;
                break;
            }
    }
    if (!part || part == ignore || part->removing || part->trigger || !(layerBit(part->layer) & mask))
        return nullptr;
    return part;
}

} // namespace

ColliderRec* colliderAt(PhysObject& p, int childIndex) {
    if (p.kind != PhysObject::Kind::Body)
        return static_cast<ColliderRec*>(&p);
    if (ColliderRec* only = static_cast<BodyRec&>(p).plain)
        return only;
    const btCompoundShape& shape = *static_cast<BodyRec&>(p).compound;
    if (childIndex < 0 || childIndex >= shape.getNumChildShapes())
        return nullptr;
    return static_cast<ColliderRec*>(shape.getChildShape(childIndex)->getUserPointer());
}

bool Waker::process(const btBroadphaseProxy* proxy) {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (auto* body = btRigidBody::upcast(object); body && !body->isStaticOrKinematicObject())
        body->activate(true);
    return true;
}

RayQuery::RayQuery(const btVector3& origin, const btVector3& direction, float reach)
    : from(origin), dir(direction) {
    length = reach;
    for (int i = 0; i < 3; ++i)
        m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
    for (int i = 0; i < 3; ++i)
        m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    m_lambda_max = reach + kBroadphaseSlack * (1.0f + reach);
}

bool RayQuery::process(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const PhysObject* p = physObjectOf(object);
    if (!p || !(p->layerBits & mask))
        return true;
    if (p->kind == PhysObject::Kind::Body) {
        const auto& body = static_cast<const BodyRec&>(*p);
        for (ColliderRec* part : body.members)
            if (part->inBody)
                test(*part, object->getWorldTransform() * part->local);
    } else {
        test(static_cast<ColliderRec&>(const_cast<PhysObject&>(*p)), object->getWorldTransform());
    }
    return true;
}

void RayQuery::test(ColliderRec& rec, const btTransform& pose) {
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

bool CapsuleSweep::needsCollision(btBroadphaseProxy* proxy) const {
    return solidFor(*static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, ignore);
}

btScalar CapsuleSweep::addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* hit = partFor(*result.m_hitCollisionObject, child, mask, ignore);
    if (!hit)
        return m_closestHitFraction;
    const btVector3 normal =
        normalInWorld ? result.m_hitNormalLocal
                      : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // Leaving or sliding along a surface it touches is not meeting it.
    if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0.0f)
        return m_closestHitFraction;
    part = hit;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
}

bool CapsuleContacts::needsCollision(btBroadphaseProxy* proxy) const {
    return solidFor(*static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, ignore);
}

btScalar CapsuleContacts::addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                                          int indexA, const btCollisionObjectWrapper* b, int, int indexB) {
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

} // namespace lantern::physics
