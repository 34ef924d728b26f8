#include "engine/physics/internal/SweptDynamicsWorld.h"

#include "engine/physics/internal/LeavingBroadphase.h"
#include "engine/physics/internal/PairRules.h"
#include "engine/physics/internal/PhysicsRecords.h"
#include "engine/physics/internal/RayShapes.h"

#include <algorithm>

namespace lantern::physics {

namespace {

// Continuous collision detection: a part of a body is swept once it moves more than this share of
// its own thickness in one step, with a sphere of this share of it.
constexpr float kCcdThreshold = 0.5f;
constexpr float kCcdSphere = 0.9f;

// What a part of a body sweeps into: solid volumes it may touch, met head on.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* me;
    const PhysObject* mine;
    btScalar allowedPenetration = 0.0f;

    SweepCallback(const btCollisionObject& self, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), me(&self), mine(physObjectOf(&self)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysObject* p = physObjectOf(other);
        return other != me && other->hasContactResponse() && p && mine && mayInteract(*mine, *p);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
        const btVector3 normal = normalInWorld ? result.m_hitNormalLocal
                                               : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                     result.m_hitNormalLocal;
        // Moving away from it, or only grazing it: not a hit worth stopping for.
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >= -allowedPenetration)
            return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
    }
};

} // namespace

void SweptDynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    keepPlace(body);
}

void SweptDynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    keepPlace(body);
}

void SweptDynamicsWorld::keepPlace(btRigidBody* body) {
    const int last = m_nonStaticRigidBodies.size() - 1;
    body->setUserIndex3(last >= 0 && m_nonStaticRigidBodies[last] == body ? last : -1);
}

void SweptDynamicsWorld::removeRigidBody(btRigidBody* body) {
    // What Bullet's own removal does, the body found at its place: the last body moves into it.
    const int at = body->getUserIndex3();
    const int last = m_nonStaticRigidBodies.size() - 1;
    if (at >= 0 && at <= last && m_nonStaticRigidBodies[at] == body) {
        m_nonStaticRigidBodies.swap(at, last);
        m_nonStaticRigidBodies.pop_back();
        if (at < last)
            m_nonStaticRigidBodies[at]->setUserIndex3(at);
    } else {
        m_nonStaticRigidBodies.remove(body);
    }
    body->setUserIndex3(-1);
    btCollisionWorld::removeCollisionObject(body);
}

void SweptDynamicsWorld::removeObjects(const std::vector<btCollisionObject*>& objects) {
    // Which proxies leave: a few are looked up in their sorted list, which reads no proxy; many
    // by the mark on their objects, as sorting and searching them would cost more than the reads.
    constexpr std::size_t kFew = 64;
    std::vector<const btBroadphaseProxy*> few;
    std::size_t proxies = 0;
    for (btCollisionObject* o : objects)
        if (const btBroadphaseProxy* p = o->getBroadphaseHandle()) {
            LeavingBroadphase::markLeaving(*o);
            if (++proxies <= kFew)
                few.push_back(p);
        }
    auto* dbvt = dynamic_cast<LeavingBroadphase*>(getBroadphase());
    btNullPairCache none;
    btOverlappingPairCache* pairs = getBroadphase()->getOverlappingPairCache();
    if (dbvt && proxies > 0) {
        // Every pair of a leaving object goes in one walk; then the removals, finding nothing to
        // look for, are given a cache that holds nothing. A dynamic body that stays wakes when a
        // solid it was paired with leaves: Bullet leaves a resting body asleep when its support
        // is taken away.
        struct Leaving : btOverlapCallback {
            const std::vector<const btBroadphaseProxy*>* few = nullptr; // null: read the marks
            bool leaves(const btBroadphaseProxy* p) const {
                return few ? std::binary_search(few->begin(), few->end(), p) : LeavingBroadphase::leaves(*p);
            }
            static void wake(const btBroadphaseProxy* stays, const btBroadphaseProxy* goes) {
                const auto* gone = static_cast<const btCollisionObject*>(goes->m_clientObject);
                auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(stays->m_clientObject));
                if (gone->hasContactResponse() && body && !body->isStaticOrKinematicObject())
                    body->activate(true);
            }
            bool processOverlap(btBroadphasePair& pair) override {
                const bool first = leaves(pair.m_pProxy0);
                const bool second = leaves(pair.m_pProxy1);
                if (first != second)
                    first ? wake(pair.m_pProxy1, pair.m_pProxy0) : wake(pair.m_pProxy0, pair.m_pProxy1);
                return first || second;
            }
        } callback;
        if (proxies <= kFew) {
            std::sort(few.begin(), few.end());
            callback.few = &few;
        }
        pairs->processAllOverlappingPairs(&callback, getDispatcher());
        dbvt->m_paircache = &none;
        dbvt->prepareToLose(proxies);
    }
    for (btCollisionObject* o : objects) {
        if (auto* body = btRigidBody::upcast(o))
            removeRigidBody(body);
        else
            btCollisionWorld::removeCollisionObject(o);
    }
    if (dbvt)
        dbvt->m_paircache = pairs;
}

void SweptDynamicsWorld::integrateTransforms(btScalar dt) {
    btTransform predicted;
    moved_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        body.setHitFraction(1.0f);
        if (!body.isActive() || body.isStaticOrKinematicObject())
            continue;
        if (PhysObject* p = physObjectOf(&body); p && p->kind == PhysObject::Kind::Body)
            moved_.push_back(static_cast<BodyRec*>(p));
        body.predictIntegratedTransform(dt, predicted);
        const btScalar fraction = firstHit(body, predicted);
        if (fraction < 1.0f) {
            body.setHitFraction(fraction);
            body.predictIntegratedTransform(dt * fraction, predicted);
            body.setHitFraction(0.0f);
        }
        body.proceedToTransform(predicted);
    }
}

btScalar SweptDynamicsWorld::firstHit(const btRigidBody& body, const btTransform& predicted) {
    const PhysObject* p = physObjectOf(&body);
    if (!p || p->kind != PhysObject::Kind::Body)
        return 1.0f;
    btScalar fraction = 1.0f;
    for (const ColliderRec* part : static_cast<const BodyRec*>(p)->members) {
        const float thickness = part->inBody ? innerRadius(part->volume) : 0.0f;
        if (!(thickness > 0.0f))
            continue;
        const btVector3 from = body.getWorldTransform() * part->local.getOrigin();
        const btVector3 to = predicted * part->local.getOrigin();
        if ((to - from).length2() <= thickness * kCcdThreshold * thickness * kCcdThreshold)
            continue;
        btSphereShape sphere(thickness * kCcdSphere);
        SweepCallback sweep(body, from, to);
        sweep.allowedPenetration = getDispatchInfo().m_allowedCcdPenetration;
        convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                        btTransform(btQuaternion::getIdentity(), to), sweep);
        if (sweep.hasHit())
            fraction = std::min(fraction, sweep.m_closestHitFraction);
    }
    return fraction;
}

} // namespace lantern::physics
