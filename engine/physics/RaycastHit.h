#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace lantern {

class Collider;
class GameObject;
class Rigidbody;

// The closest hit of a ray cast. Pointers are valid for the frame of the cast; keep a Ref to hold
// on to them longer.
struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr; // the collider's object
    Rigidbody* rigidbody = nullptr;   // the body the collider belongs to, if any
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f; // from the ray's origin, world units
};

} // namespace lantern
