#include "engine/physics/internal/PairRules.h"

namespace lantern::physics {

namespace {
bool isDynamic(const PhysObject& p) {
    return p.kind == PhysObject::Kind::Body && !static_cast<const BodyRec&>(p).kinematic;
}
} // namespace

bool mayInteract(const PhysObject& a, const PhysObject& b) {
    const bool aMoves = a.body || a.character;
    const bool bMoves = b.body || b.character;
    if (!aMoves && !bMoves)
        return false;
    if (a.body && a.body == b.body)
        return false;
    const bool trigger = a.kind == PhysObject::Kind::Trigger || b.kind == PhysObject::Kind::Trigger;
    if (!trigger && !isDynamic(a) && !isDynamic(b))
        return false;
    return (a.layerBits & b.collideMask) && (b.layerBits & a.collideMask);
}

} // namespace lantern::physics
