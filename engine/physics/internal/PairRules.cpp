/*
 * Decides which pairs are worth a collision test, in two stages. PairFilter asks mayInteract about
 * whole objects in the broadphase, where a body's layers are those of all its parts;
 * childShapesMayTouch then checks the layers of two single parts.
 */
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
    // A kinematic body passes with a trigger, but not with a static volume or another kinematic
    // body.
    if (!trigger && !isDynamic(a) && !isDynamic(b))
        return false;
    // Both sides must agree: if a is on layer 3 and b on layer 5, b's mask needs bit 3 and a's
    // needs bit 5.
    return (a.layerBits & b.collideMask) && (b.layerBits & a.collideMask);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const PhysObject* a = physObjectOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const PhysObject* b = physObjectOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    return a && b && mayInteract(*a, *b);
}

bool childShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ra = static_cast<const ColliderRec*>(a->getUserPointer());
    const auto* rb = static_cast<const ColliderRec*>(b->getUserPointer());
    // A shape that carries no collider record has no layer to test, so it is let through.
    if (!ra || !rb)
        return true;
    return (layerBit(ra->layer) & rb->collideMask) && (layerBit(rb->layer) & ra->collideMask);
}

} // namespace lantern::physics
