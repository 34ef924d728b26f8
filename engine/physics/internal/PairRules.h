#pragma once

// Which collision objects need each other. Included only by engine/physics/*.cpp.

#include "engine/physics/internal/PhysicsRecords.h"

namespace lantern::physics {

inline PhysObject* physObjectOf(const btCollisionObject* object) {
    return object ? static_cast<PhysObject*>(object->getUserPointer()) : nullptr;
}

// Whether two collision objects need each other at all: two static volumes never do, nor two parts
// of one body; solid volumes only with a dynamic body among them; triggers with any body or
// character controller; and always only when their layers collide.
bool mayInteract(const PhysObject& a, const PhysObject& b);

} // namespace lantern::physics
