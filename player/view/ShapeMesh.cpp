#include "player/view/ShapeMesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace lantern::shapes {

namespace {

// Facets of the round shapes: enough to read as round at a few metres, few enough to stay cheap
// on a software rasteriser.
constexpr int kSegments = 16; // around the axis
constexpr int kRings = 10;    // pole to pole (even, so that a capsule splits at the equator)

// Local-to-world for points, and the inverse transpose for normals (right also under mirroring
// and uneven scale).
struct Placement {
    Mat4 points;
    glm::mat3 normals;

    Vec3 point(const Vec3& local) const { return Vec3(points * Vec4(local, 1.0f)); }
    Vec3 normal(const Vec3& local) const { return glm::normalize(normals * local); }
};

bool finite(const Mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r]))
                return false;
    return true;
}

bool place(const Mat4& localToWorld, Placement& out) {
    const glm::mat3 linear(localToWorld);
    // A flattened shape shows no face worth drawing, and its normals have no inverse.
    if (!finite(localToWorld) || std::abs(glm::determinant(linear)) < 1e-12f)
        return false;
    out.points = localToWorld;
    out.normals = glm::transpose(glm::inverse(linear));
    return true;
}

void addFace(const Placement& at, const std::array<Vec3, 4>& local, int count, const Vec3& localNormal,
             std::vector<MeshFace>& out) {
    MeshFace face;
    face.cornerCount = count;
    for (int i = 0; i < count; ++i)
        face.corners[static_cast<std::size_t>(i)] = at.point(local[static_cast<std::size_t>(i)]);
    face.normal = at.normal(localNormal);
    out.push_back(face);
}

// A ring of a round shape: its angle from the +axis pole and how far along the axis it is moved.
struct Ring {
    float theta;
    float offset;
};

// Point on a round shape with its axis on local Y, turned onto the wanted axis.
Vec3 roundPoint(const Ring& ring, float phi, float radius, Axis axis) {
    const float s = std::sin(ring.theta);
    const Vec3 y(radius * s * std::cos(phi), radius * std::cos(ring.theta) + ring.offset,
                 radius * s * std::sin(phi));
    switch (axis) {
    case Axis::X:
        return {y.y, y.z, y.x};
    case Axis::Z:
        return {y.z, y.x, y.y};
    case Axis::Y:
        break;
    }
    return y;
}

void appendRound(const Placement& at, const Vec3& center, float radius, float halfLength, Axis axis,
                 std::vector<MeshFace>& out) {
    std::vector<Ring> rings;
    const float step = glm::pi<float>() / kRings;
    for (int i = 0; i <= kRings / 2; ++i)
        rings.push_back({step * static_cast<float>(i), halfLength});
    for (int i = kRings / 2; i <= kRings; ++i)
        if (halfLength > 0.0f || i > kRings / 2)
            rings.push_back({step * static_cast<float>(i), -halfLength});

    const float around = glm::two_pi<float>() / kSegments;
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int s = 0; s < kSegments; ++s) {
            const float phi0 = around * static_cast<float>(s);
            const float phi1 = around * static_cast<float>(s + 1);
            std::array<Vec3, 4> quad{
                roundPoint(rings[r], phi0, radius, axis), roundPoint(rings[r + 1], phi0, radius, axis),
                roundPoint(rings[r + 1], phi1, radius, axis), roundPoint(rings[r], phi1, radius, axis)};
            Vec3 middle(0.0f);
            for (const Vec3& p : quad)
                middle += p * 0.25f;
            // The normal of a cap facet points away from its cap's centre; a band facet's is radial.
            const Vec3 axisDir = roundPoint({0.0f, 0.0f}, 0.0f, 1.0f, axis);
            const float along = glm::dot(middle, axisDir);
            const float capCenter = std::clamp(along, -halfLength, halfLength);
            const Vec3 normal = middle - axisDir * capCenter;
            for (Vec3& p : quad)
                p += center;
            // At a pole two corners meet: the facet is a triangle.
            const bool pole = r == 0 || r + 2 == rings.size();
            if (pole && r == 0)
                addFace(at, {quad[0], quad[1], quad[2], quad[2]}, 3, normal, out);
            else if (pole)
                addFace(at, {quad[0], quad[1], quad[3], quad[3]}, 3, normal, out);
            else
                addFace(at, quad, 4, normal, out);
        }
    }
}

} // namespace

void appendBox(const Mat4& localToWorld, const Vec3& center, const Vec3& size, std::vector<MeshFace>& out) {
    Placement at;
    if (!place(localToWorld, at))
        return;
    const Vec3 h = size * 0.5f;
    // Each face: its normal axis and sign, and two axes spanning it.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            Vec3 normal(0.0f);
            normal[axis] = sign;
            auto corner = [&](float a, float b) {
                Vec3 p(0.0f);
                p[axis] = sign * h[axis];
                p[u] = a * h[u];
                p[v] = b * h[v];
                return center + p;
            };
            addFace(at, {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)}, 4, normal, out);
        }
    }
}

void appendSphere(const Mat4& localToWorld, const Vec3& center, float radius, std::vector<MeshFace>& out) {
    Placement at;
    if (!(radius > 0.0f) || !std::isfinite(radius) || !place(localToWorld, at))
        return;
    appendRound(at, center, radius, 0.0f, Axis::Y, out);
}

void appendCapsule(const Mat4& localToWorld, const Vec3& center, float radius, float height, Axis axis,
                   std::vector<MeshFace>& out) {
    Placement at;
    if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(height) || !place(localToWorld, at))
        return;
    appendRound(at, center, radius, std::max(0.0f, height * 0.5f - radius), axis, out);
}

} // namespace lantern::shapes
