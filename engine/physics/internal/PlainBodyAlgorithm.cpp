/*
 * Stands in for Bullet's algorithms on pairs in which a body collides with its one part's shape
 * instead of a compound. The create function sits in the dispatcher's tables, hands pairs without
 * such a body on to Bullet's configuration, and builds one of two kinds of algorithm for the
 * others. Both kinds work through inner_, an algorithm from the dispatcher's pool made in the
 * constructor, and processCollision() takes its path by compounds_. Against something that is not
 * a whole body, inner_ comes and goes with the overlap of the bounds; between two bodies it lasts
 * as long as the pair's algorithm.
 */
#include "engine/physics/internal/PlainBodyAlgorithm.h"

#include "engine/physics/internal/PairRules.h"
#include "engine/physics/internal/PhysicsRecords.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <new>

namespace lantern::physics {

namespace {

// The dispatcher gives each algorithm a slot of its pool, as large as Bullet's largest.
static_assert(sizeof(PlainBodyAlgorithm) <= sizeof(btCompoundCollisionAlgorithm));

// A compound is in the list because a plain body may meet one. A pair with a shape type not listed
// here goes straight to Bullet's own algorithm.
constexpr int kBodyShapes[] = {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                               COMPOUND_SHAPE_PROXYTYPE};

// The body of a wrapper that stands for a whole body (not for a part Bullet looks at).
const BodyRec* wholeBody(const btCollisionObjectWrapper& w) {
    // A child wrapper made while a compound is processed names the same collision object as the
    // whole body, so only m_parent tells the two apart. Without that test a part would be taken
    // for its body and wrapped in the compound again, without end.
    const PhysObject* p = physObjectOf(w.getCollisionObject());
    return !w.m_parent && p && p->kind == PhysObject::Kind::Body ? static_cast<const BodyRec*>(p) : nullptr;
}

bool isPlain(const btCollisionObjectWrapper& w) {
    const BodyRec* b = wholeBody(w);
    // The shape is compared too, since a wrapper of the same body may carry its compound, as
    // CompoundView's does; that one must not count as plain.
    return b && b->plain && w.getCollisionShape() == b->plain->shape.get();
}

// A body as its compound: the compound of a plain body holds its one part, at its origin.
struct CompoundView {
    btCollisionObjectWrapper wrap;
    // A body that is not plain is shown with the shape it has, so valid() still has to confirm
    // that this is a compound.
    explicit CompoundView(const btCollisionObjectWrapper& w)
        : wrap(nullptr, isPlain(w) ? wholeBody(w)->compound.get() : w.getCollisionShape(),
               w.getCollisionObject(), w.getWorldTransform(), -1, -1) {}
    bool valid() const { return wrap.getCollisionShape()->isCompound(); }
};

// The algorithm was built in place in a slot of the dispatcher's pool, so its destructor is called
// by hand before the slot goes back; delete would not do.
void release(btDispatcher& dispatcher, btCollisionAlgorithm* algorithm) {
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
}

} // namespace

void PlainBodyAlgorithm::CreateFunc::install(btCollisionDispatcher& dispatcher,
                                             btCollisionConfiguration& config, bool closest) {
    config_ = &config;
    closest_ = closest;
    // The tables are looked up by the ordered pair of types, so both orders are registered: 4 x 4
    // pairs less the one of two compounds makes 15 entries.
    for (const int a : kBodyShapes)
        for (const int b : kBodyShapes) {
            if (a == COMPOUND_SHAPE_PROXYTYPE && b == COMPOUND_SHAPE_PROXYTYPE)
                continue; // a plain body is never a compound
            if (closest)
                dispatcher.registerClosestPointsCreateFunc(a, b, this);
            else
                dispatcher.registerCollisionCreateFunc(a, b, this);
        }
}

// Asks the configuration and not the dispatcher, whose table now holds this very function for
// these pairs: it would be given itself and call itself forever.
btCollisionAlgorithmCreateFunc* PlainBodyAlgorithm::CreateFunc::bullets(int shapeA, int shapeB) const {
    return closest_ ? config_->getClosestPointsAlgorithmCreateFunc(shapeA, shapeB)
                    : config_->getCollisionAlgorithmCreateFunc(shapeA, shapeB);
}

btCollisionAlgorithm*
PlainBodyAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                         const btCollisionObjectWrapper* a,
                                                         const btCollisionObjectWrapper* b) {
    const bool plainA = isPlain(*a);
    const bool plainB = isPlain(*b);
    if (!plainA && !plainB)
        return bullets(a->getCollisionShape()->getShapeType(), b->getCollisionShape()->getShapeType())
            ->CreateCollisionAlgorithm(ci, a, b);
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(PlainBodyAlgorithm));
    // Two whole bodies go to the compounds even if just one is plain. Past this point exactly one
    // side is plain, as two plain ones would both be whole bodies; so !plainA means that the body
    // is body1.
    if (wholeBody(*a) && wholeBody(*b))
        return new (memory)
            PlainBodyAlgorithm(ci, a, b, *bullets(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE));
    return new (memory) PlainBodyAlgorithm(ci, a, b, !plainA);
}

PlainBodyAlgorithm::PlainBodyAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                       const btCollisionObjectWrapper* body0,
                                       const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0, body1), swapped_(swapped) {
    // As a compound does, the part's algorithm is made at once (and with it, its contacts' store).
    const btCollisionObjectWrapper& body = swapped ? *body1 : *body0;
    const btCollisionObjectWrapper& other = swapped ? *body0 : *body1;
    // The body is given as the parent, so that the lookup, which comes back through CreateFunc,
    // sees a part and is handed Bullet's algorithm for the bare shapes.
    btCollisionObjectWrapper part(&body, body.getCollisionShape(), body.getCollisionObject(),
                                  body.getWorldTransform(), -1, 0);
    inner_ = m_dispatcher->findAlgorithm(&part, &other, ci.m_manifold, BT_CONTACT_POINT_ALGORITHMS);
}

PlainBodyAlgorithm::PlainBodyAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                       const btCollisionObjectWrapper* body0,
                                       const btCollisionObjectWrapper* body1,
                                       btCollisionAlgorithmCreateFunc& compounds)
    : btActivatingCollisionAlgorithm(ci, body0, body1), compounds_(true) {
    const CompoundView view0(*body0);
    const CompoundView view1(*body1);
    // Calls Bullet's create function directly: the wrappers now show compounds, which the types of
    // the bodies' own shapes would not lead to.
    inner_ = compounds.CreateCollisionAlgorithm(ci, &view0.wrap, &view1.wrap);
}

PlainBodyAlgorithm::~PlainBodyAlgorithm() {
    drop();
}

void PlainBodyAlgorithm::drop() {
    if (inner_)
        release(*m_dispatcher, inner_);
    // Cleared so that a second drop() does nothing and processPart() knows to make a new algorithm
    // at the next overlap.
    inner_ = nullptr;
}

void PlainBodyAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                          btManifoldResult* result) {
    if (compounds_) {
        const CompoundView view0(*body0);
        const CompoundView view1(*body1);
        // The inner algorithm takes both shapes for compounds, so the pair is passed over when
        // either has ceased to be one.
        if (inner_ && view0.valid() && view1.valid())
            inner_->processCollision(&view0.wrap, &view1.wrap, info, result);
        return;
    }
    const btCollisionObjectWrapper& body = swapped_ ? *body1 : *body0;
    const btCollisionObjectWrapper& other = swapped_ ? *body0 : *body1;
    const btCollisionShape& part = *body.getCollisionShape();
    if (part.isCompound())
        return; // the body has its compound back: its pairs are made anew before the next step

    // The contact points of the step before are brought up to date first.
    if (inner_) {
        // The inner algorithm appends to the array; emptying it first keeps manifolds of earlier
        // steps out, while its storage stays.
        manifolds_.resize(0);
        inner_->getAllContactManifolds(manifolds_);
        for (int i = 0; i < manifolds_.size(); ++i)
            if (manifolds_[i]->getNumContacts()) {
                // The refresh works on the manifold set in the result, which is taken out again so
                // that the part's algorithm sets its own.
                result->setPersistentManifold(manifolds_[i]);
                result->refreshContactPoints();
                result->setPersistentManifold(nullptr);
            }
    }
    // The part's world pose as a compound works it out (the body's, times its place in it).
    const btTransform pose = body.getWorldTransform() * btTransform::getIdentity();
    btVector3 partMin, partMax, otherMin, otherMax;
    part.getAabb(pose, partMin, partMax);
    other.getCollisionShape()->getAabb(other.getWorldTransform(), otherMin, otherMax);
    if (!gCompoundChildShapePairCallback ||
        gCompoundChildShapePairCallback(other.getCollisionShape(), &part)) {
        // A query's threshold widens the part's bounds on every side. With the part spanning 0 to
        // 1 on an axis, the other 1.3 to 2 and a reach of 0.5, the grown part ends at 1.5 and the
        // pair is examined. The test further down uses the bounds without the reach, so there the
        // same pair counts as apart.
        const btScalar reach = result->m_closestPointDistanceThreshold;
        const btVector3 grow(reach, reach, reach);
        if (TestAabbAgainstAabb2(partMin - grow, partMax + grow, otherMin, otherMax)) {
            btCollisionObjectWrapper partWrap(&body, &part, body.getCollisionObject(), pose, -1, 0);
            processPart(partWrap, other, info, *result);
        }
    }
    // Apart, the part's algorithm goes, with the contacts it kept.
    if (inner_ && !TestAabbAgainstAabb2(partMin, partMax, otherMin, otherMax))
        drop();
}

void PlainBodyAlgorithm::processPart(const btCollisionObjectWrapper& part,
                                     const btCollisionObjectWrapper& other, const btDispatcherInfo& info,
                                     btManifoldResult& result) {
    btCollisionAlgorithm* algorithm = nullptr;
    // A positive threshold marks a distance query: its algorithm comes from the closest points
    // table, serves this one call and is released at the end, leaving inner_ and its contacts
    // alone.
    const bool once = result.m_closestPointDistanceThreshold > 0;
    if (once) {
        algorithm = m_dispatcher->findAlgorithm(&part, &other, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    } else {
        // Empty here after drop(), when the two have come together again.
        if (!inner_)
            inner_ = m_dispatcher->findAlgorithm(&part, &other, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        algorithm = inner_;
    }
    // Contacts name the part: index 0, as the compound's one child.
    const btCollisionObject* object = part.getCollisionObject();
    // The result may hold the body on either side, whatever the order of the wrappers, so the side
    // is found by comparing objects.
    const bool first = result.getBody0Internal() == object;
    // The part's wrapper lives on the caller's stack; the wrapper kept here must be put back
    // before returning, or the result would point at one that is gone.
    const btCollisionObjectWrapper* kept = first ? result.getBody0Wrap() : result.getBody1Wrap();
    if (first) {
        result.setBody0Wrap(&part);
        result.setShapeIdentifiersA(-1, 0);
    } else {
        result.setBody1Wrap(&part);
        result.setShapeIdentifiersB(-1, 0);
    }
    algorithm->processCollision(&part, &other, info, &result);
    if (result.getBody0Internal() == object)
        result.setBody0Wrap(kept);
    else
        result.setBody1Wrap(kept);
    if (once)
        release(*m_dispatcher, algorithm);
}

// Without an inner algorithm the answer is 1, the fraction that stands for a whole step without
// impact.
btScalar PlainBodyAlgorithm::calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                                   const btDispatcherInfo& info, btManifoldResult* result) {
    // Bullet's own sweeps are not used: the world sweeps bodies itself (SweptDynamicsWorld).
    return inner_ ? inner_->calculateTimeOfImpact(body0, body1, info, result) : btScalar(1);
}

// The manifolds belong to the inner algorithm; while there is none, nothing is added and the pair
// has no contacts.
void PlainBodyAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (inner_)
        inner_->getAllContactManifolds(manifolds);
}

} // namespace lantern::physics
