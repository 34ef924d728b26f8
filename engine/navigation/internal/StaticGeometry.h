#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace lantern {

class World;

// The triangles the navigation mesh is baked from: every live solid collider without a Rigidbody
// (the static world), in world space. Boxes are exact; spheres and capsules are low-poly hulls
// inside the true surface. Triangles face outward (counter-clockwise seen from outside), which is
// how the baker tells ground (facing up) from walls and ceilings.
struct StaticGeometry {
    std::vector<float> vertices; // x, y, z per vertex
    std::vector<int> triangles;  // three vertex indices per triangle

    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    bool empty() const { return triangles.empty(); }

    // Appends a convex hull given by its corners and triangles (indices into corners), turning each
    // triangle to face away from centre.
    void addConvex(const std::vector<Vec3>& corners, const std::vector<int>& hullTriangles,
                   const Vec3& centre);
    void addBox(const Vec3& centre, const Quat& rotation, const Vec3& halfExtents);
    // A capsule along the local Y axis of rotation: two hemispheres of radius whose centres are
    // between apart (0: a sphere).
    void addCapsule(const Vec3& centre, const Quat& rotation, float radius, float between);
};

// Collects the static geometry of every loaded scene. Colliders whose sizes, scales or centres are
// not usable are left out (the physics world already reports them).
StaticGeometry collectStaticGeometry(const World& world);

} // namespace lantern
