#pragma once

#include "engine/core/Math.h"

#include <array>
#include <vector>

namespace lantern {

// One flat face of a shape in world space: a triangle or a quad, corners in order around it, with
// its outward unit normal.
struct MeshFace {
    std::array<Vec3, 4> corners{};
    int cornerCount = 4;
    Vec3 normal{0.0f, 1.0f, 0.0f};
};

// The faces of the shapes the view draws, placed by a local-to-world matrix. Sizes are in local
// units, as on the renderers and colliders: a renderer's box is the unit cube, its sphere has a
// diameter of 1 and its capsule is 1 wide and 2 long on Y. A matrix that flattens the shape (no
// volume) or holds non-finite values gives no faces.
namespace shapes {

enum class Axis { X, Y, Z };

void appendBox(const Mat4& localToWorld, const Vec3& center, const Vec3& size, std::vector<MeshFace>& out);
void appendSphere(const Mat4& localToWorld, const Vec3& center, float radius, std::vector<MeshFace>& out);
// height is the full length with both caps; below twice the radius it is a sphere.
void appendCapsule(const Mat4& localToWorld, const Vec3& center, float radius, float height, Axis axis,
                   std::vector<MeshFace>& out);

} // namespace shapes

} // namespace lantern
