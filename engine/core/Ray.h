#pragma once

#include "engine/core/Math.h"

namespace lantern {

// A half-line from origin along a unit direction: what a camera casts through a screen point and
// what physics casts against colliders.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{axes::forward};
    Vec3 pointAt(float distance) const { return origin + direction * distance; }
};

} // namespace lantern
