#pragma once

// Exact ray tests against the collider volumes, in the volume's own frame. Included only by
// engine/physics/*.cpp.

#include "engine/physics/internal/PhysicsRecords.h"

namespace lantern::physics {

// Where a ray (origin o, unit direction d) enters the volume: the distance t in [0, maxT] and
// the outward normal there. False when it misses, enters beyond maxT, or starts inside (a ray
// that starts inside a volume does not see it).
bool rayEnters(const Volume& volume, const btVector3& o, const btVector3& d, float maxT, float& t,
               btVector3& normal);

// The radius of the largest sphere inside the volume, for continuous collision detection.
float innerRadius(const Volume& volume);

} // namespace lantern::physics
