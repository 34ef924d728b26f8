#include "engine/physics/internal/LeavingBroadphase.h"

namespace lantern::physics {

void LeavingBroadphase::prepareToLose(std::size_t count) {
    const auto proxies = static_cast<std::size_t>(m_sets[DYNAMIC_SET].m_leaves + m_sets[FIXED_SET].m_leaves);
    if (count > 0 && count * 2 >= proxies)
        rebuildWithoutLeaving();
}

void LeavingBroadphase::rebuildWithoutLeaving() {
    m_sets[DYNAMIC_SET].clear();
    m_sets[FIXED_SET].clear();
    // Every proxy is on one stage list: the dynamic set's stages, then the fixed set's.
    for (int stage = 0; stage <= STAGECOUNT; ++stage)
        for (btDbvtProxy* p = m_stageRoots[stage]; p; p = p->links[1]) {
            if (leaves(*p)) {
                p->leaf = nullptr; // destroyed soon, with no tree to leave
                continue;
            }
            // The bounds the proxy was last given, as Bullet inserts them (a moving one's are
            // widened again by its next move).
            const btDbvtVolume bounds = btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax);
            p->leaf = m_sets[stage == STAGECOUNT ? FIXED_SET : DYNAMIC_SET].insert(bounds, p);
        }
    m_fixedleft = m_sets[FIXED_SET].m_leaves;
    m_needcleanup = true;
}

void LeavingBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* p = static_cast<btDbvtProxy*>(proxy);
    if (p->leaf) {
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
        return;
    }
    // What Bullet's own destroyProxy does but for the tree, which no longer holds it.
    btDbvtProxy*& list = m_stageRoots[p->stage];
    if (p->links[0])
        p->links[0]->links[1] = p->links[1];
    else
        list = p->links[1];
    if (p->links[1])
        p->links[1]->links[0] = p->links[0];
    m_paircache->removeOverlappingPairsContainingProxy(p, dispatcher);
    btAlignedFree(p);
    m_needcleanup = true;
}

} // namespace lantern::physics
