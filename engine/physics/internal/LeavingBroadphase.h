#pragma once

// Bullet's tree broadphase, with a way out for many proxies at once. Included only by
// engine/physics/*.cpp.

#include <btBulletCollisionCommon.h>

#include <cstddef>

namespace lantern::physics {

// Taking a proxy out of a tree of bounds refits its ancestors, so a scene's bodies leaving one
// by one cost a walk up the tree each, through nodes spread over memory. When at least half of
// the proxies leave together, both trees are dropped whole and rebuilt from those that stay;
// the leaving ones are then destroyed without a tree to leave.
class LeavingBroadphase : public btDbvtBroadphase {
public:
    // The objects about to leave carry a mark, so that telling whether a proxy leaves is one read
    // (no search, no sort of the leaving set).
    static void markLeaving(btCollisionObject& object) { object.setUserIndex2(kLeaving); }
    static bool leaves(const btBroadphaseProxy& proxy) {
        return static_cast<const btCollisionObject*>(proxy.m_clientObject)->getUserIndex2() == kLeaving;
    }

    // Before `count` marked proxies are destroyed.
    void prepareToLose(std::size_t count);
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

private:
    static constexpr int kLeaving = 0x1eaf; // Bullet's default is -1; nothing else sets it
    void rebuildWithoutLeaving();
};

} // namespace lantern::physics
