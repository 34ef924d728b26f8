#pragma once

// Which collision objects need each other. Included only by engine/physics/*.cpp.

#include "engine/physics/internal/PhysicsRecords.h"

#include <cstdint>

namespace lantern::physics {

inline PhysObject* physObjectOf(const btCollisionObject* object) {
    return object ? static_cast<PhysObject*>(object->getUserPointer()) : nullptr;
}

inline std::uint32_t layerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

// Whether two collision objects need each other at all: two static volumes never do, nor two parts
// of one body; solid volumes only with a dynamic body among them; triggers with any body or
// character controller; and always only when their layers collide.
bool mayInteract(const PhysObject& a, const PhysObject& b);

// The broadphase's pair filter: every collision object is in one group that collides with all,
// and this decides from what the objects' user pointers say (mayInteract).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet's filter for the parts of compound shapes (gCompoundChildShapePairCallback): the layers
// of the two colliders themselves, since a body's parts may sit on objects of different layers.
bool childShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b);

} // namespace lantern::physics
