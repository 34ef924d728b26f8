#pragma once

// The contacts of a body whose one part is its shape. Included only by engine/physics/*.cpp.

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

namespace lantern::physics {

struct BodyRec;

// A body whose one solid part sits exactly at its origin has that part's shape as its own
// (BodyRec::plain): Bullet bounds, sweeps and queries it as one shape. Its contacts are found as
// they were while the part was the one child of the body's compound, so that it moves exactly as
// before. Against anything but another body, the compound's steps for one child are done here:
// the contact points refreshed, the part's bounds tested against the other's, the part's own
// algorithm made while they overlap and dropped once they do not, contacts in the part's order.
// Between two bodies, Bullet's algorithm for two compounds runs on the bodies' compounds.
class PlainBodyAlgorithm : public btActivatingCollisionAlgorithm {
public:
    // Stands in front of Bullet's algorithms for every pair of shapes a plain body may meet, and
    // hands each pair without a plain body back to them.
    class CreateFunc : public btCollisionAlgorithmCreateFunc {
    public:
        // closest: the table of contact queries (contactTest), else that of the simulation.
        void install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config, bool closest);
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;

    private:
        btCollisionAlgorithmCreateFunc* bullets(int shapeA, int shapeB) const;
        btCollisionConfiguration* config_ = nullptr;
        bool closest_ = false;
    };

    // A plain body (body1 when swapped) against something that is not a body.
    PlainBodyAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                       const btCollisionObjectWrapper* body1, bool swapped);
    // Two bodies, one of them at least plain: Bullet's algorithm for two compounds.
    PlainBodyAlgorithm(btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                       const btCollisionObjectWrapper* body1, btCollisionAlgorithmCreateFunc& compounds);
    ~PlainBodyAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& info, btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

private:
    void processPart(const btCollisionObjectWrapper& body, const btCollisionObjectWrapper& other,
                     const btDispatcherInfo& info, btManifoldResult& result);
    void drop();

    btCollisionAlgorithm* inner_ = nullptr; // the part's algorithm, or that of the two compounds
    bool swapped_ = false;
    bool compounds_ = false;
    btManifoldArray manifolds_; // kept, so that each refresh allocates nothing
};

} // namespace lantern::physics
