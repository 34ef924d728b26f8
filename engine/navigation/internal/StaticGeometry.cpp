/*
 * Turns box, sphere and capsule colliders into one list of world-space triangles.
 * collectStaticGeometry picks the colliders and hands them to addCollider, which applies the
 * transform, drops unusable shapes and calls addBox or addCapsule. Those two build corners and a
 * hull, then pass both to addConvex, which appends them to the shared arrays. Winding is settled
 * in that last step, so the shape builders can list their triangles in either direction.
 */
#include "engine/navigation/internal/StaticGeometry.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lantern {

namespace {

// Around the axis and from pole to equator: enough for ground contact and wall footprints; a
// round shape on a navigation mesh only needs its silhouette.
constexpr int kSegments = 12;
// Three steps per quarter circle put the rings 30 degrees apart. A sphere gets 5 rings and 2
// poles, so 62 vertices.
constexpr int kQuarterRings = 3;

bool usable(float v) {
    return std::isfinite(v) && v > 0.0f;
}

void addCollider(StaticGeometry& out, const Collider& collider) {
    const Transform& t = collider.transform();
    if (!isFinite(collider.center()))
        return;
    const Vec3 centre = t.transformPoint(collider.center());
    const Quat rotation = t.rotation();
    // A mirrored object has negative scale; sizes need only the magnitude, and the centre has
    // already been through the full transform.
    const Vec3 scale = glm::abs(t.lossyScale());
    if (!isFinite(centre) || !isFinite(rotation) || !isFinite(scale))
        return;

    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const Vec3 half = glm::abs(box->size() * scale) * 0.5f;
        // Requires thickness on all three axes, since a flat box has faces through its centre and
        // no outward side for addConvex to find.
        if (isFinite(half) && usable(std::min({half.x, half.y, half.z})))
            out.addBox(centre, rotation, half);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // The largest scale keeps the shape round: radius 0.5 under scale (1, 2, 1) becomes 1.
        const float r = sphere->radius() * std::max({scale.x, scale.y, scale.z});
        if (usable(sphere->radius()) && usable(r))
            out.addCapsule(centre, rotation, r, 0.0f);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const int axis = static_cast<int>(capsule->direction());
        // Checked before axis is used as an index into scale.
        if (axis < 0 || axis > 2 || !usable(capsule->radius()) || !usable(capsule->height()))
            return;
        // The radius follows the larger scale of the two axes across the capsule; for Y (1) these
        // are Z (2) and X (0).
        const float r = capsule->radius() * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float h = capsule->height() * scale[axis];
        if (!usable(r) || !std::isfinite(h))
            return;
        // The hull is built along Y; turn Y onto the capsule's own axis.
        const float quarter = std::numbers::pi_v<float> * 0.5f;
        Quat toAxis = identityRotation();
        if (capsule->direction() == CapsuleAxis::X)
            toAxis = glm::angleAxis(-quarter, axes::forward);
        else if (capsule->direction() == CapsuleAxis::Z)
            toAxis = glm::angleAxis(quarter, axes::right);
        // The height includes both caps: height 2 with radius 0.5 leaves 1 between the cap
        // centres. A height of 0.8 would leave -0.2, which is raised to 0 and gives a sphere.
        out.addCapsule(centre, rotation * toAxis, r, std::max(0.0f, h - 2.0f * r));
    }
}

} // namespace

void StaticGeometry::addConvex(const std::vector<Vec3>& corners, const std::vector<int>& hullTriangles,
                               const Vec3& centre) {
    // Taken before the new corners go in: with 8 vertices already stored, corner 3 becomes vertex
    // 11.
    const int base = vertexCount();
    for (const Vec3& c : corners) {
        vertices.push_back(c.x);
        vertices.push_back(c.y);
        vertices.push_back(c.z);
    }
    for (std::size_t i = 0; i + 2 < hullTriangles.size(); i += 3) {
        int a = hullTriangles[i], b = hullTriangles[i + 1], c = hullTriangles[i + 2];
        const Vec3 normal = glm::cross(corners[b] - corners[a], corners[c] - corners[a]);
        const Vec3 outward = (corners[a] + corners[b] + corners[c]) / 3.0f - centre;
        // In a convex hull with centre inside, the way from centre to a face's middle points
        // outward. A normal against it means clockwise winding, and swapping two corners reverses
        // it.
        if (glm::dot(normal, outward) < 0.0f)
            std::swap(b, c);
        triangles.push_back(base + a);
        triangles.push_back(base + b);
        triangles.push_back(base + c);
    }
}

void StaticGeometry::addBox(const Vec3& centre, const Quat& rotation, const Vec3& half) {
    std::vector<Vec3> corners;
    corners.reserve(8);
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs of x, y and z: corner 5 (binary 101) is +x, -y, +z. The
        // face table relies on this numbering.
        const Vec3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        corners.push_back(centre + rotation * local);
    }
    // Two triangles per face; addConvex turns them outward.
    static const std::vector<int> faces = {
        0, 1, 3, 0, 3, 2, // -z
        4, 5, 7, 4, 7, 6, // +z
        0, 1, 5, 0, 5, 4, // -y
        2, 3, 7, 2, 7, 6, // +y
        0, 2, 6, 0, 6, 4, // -x
        1, 3, 7, 1, 7, 5, // +x
    };
    addConvex(corners, faces, centre);
}

void StaticGeometry::addCapsule(const Vec3& centre, const Quat& rotation, float radius, float between) {
    // Rings from the top pole to the bottom pole; with a cylinder between the caps the equator is
    // there twice, once for each cap.
    std::vector<float> ringAngle;
    std::vector<float> ringShift;
    for (int i = 1; i <= kQuarterRings; ++i) {
        ringAngle.push_back(std::numbers::pi_v<float> * 0.5f * static_cast<float>(i) / kQuarterRings);
        ringShift.push_back(between * 0.5f);
    }
    // With a cylinder the lower cap starts at 90 degrees, repeating the equator lower down. A
    // sphere starts at 120, since a second equator in the same place would make triangles without
    // area.
    for (int i = between > 0.0f ? kQuarterRings : kQuarterRings + 1; i < 2 * kQuarterRings; ++i) {
        ringAngle.push_back(std::numbers::pi_v<float> * 0.5f * static_cast<float>(i) / kQuarterRings);
        ringShift.push_back(-between * 0.5f);
    }
    std::vector<Vec3> corners;
    corners.push_back(centre + rotation * Vec3(0.0f, radius + between * 0.5f, 0.0f));
    for (std::size_t ring = 0; ring < ringAngle.size(); ++ring) {
        // For radius 0.5 and 1 between the caps, the first ring (30 degrees) lies at y = 0.433 +
        // 0.5 = 0.933 and is 0.25 from the axis.
        const float y = radius * std::cos(ringAngle[ring]) + ringShift[ring];
        const float across = radius * std::sin(ringAngle[ring]);
        for (int s = 0; s < kSegments; ++s) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
            corners.push_back(centre + rotation * Vec3(across * std::cos(a), y, across * std::sin(a)));
        }
    }
    const int bottom = static_cast<int>(corners.size());
    corners.push_back(centre + rotation * Vec3(0.0f, -radius - between * 0.5f, 0.0f));

    const int rings = static_cast<int>(ringAngle.size());
    // Vertex 0 is the top pole, so the rings start at 1. The modulo closes each ring: segment 12
    // is segment 0 again.
    auto at = [](int ring, int s) { return 1 + ring * kSegments + (s % kSegments); };
    std::vector<int> hull;
    for (int s = 0; s < kSegments; ++s) {
        // Each segment is a strip from pole to pole: one triangle at either end and two for each
        // pair of neighbouring rings.
        hull.insert(hull.end(), {0, at(0, s), at(0, s + 1)});
        for (int ring = 0; ring + 1 < rings; ++ring)
            hull.insert(hull.end(), {at(ring, s), at(ring + 1, s), at(ring + 1, s + 1), at(ring, s),
                                     at(ring + 1, s + 1), at(ring, s + 1)});
        hull.insert(hull.end(), {bottom, at(rings - 1, s), at(rings - 1, s + 1)});
    }
    addConvex(corners, hull, centre);
}

StaticGeometry collectStaticGeometry(const World& world) {
    StaticGeometry out;
    world.forEachObject([&](GameObject& object) {
        if (!object.activeInHierarchy())
            return;
        for (const auto& component : object.components()) {
            const auto* collider = dynamic_cast<const Collider*>(component.get());
            // Triggers block nothing, and colliders attached to a Rigidbody can move, so neither
            // belongs in a fixed mesh.
            if (collider && collider->live() && !collider->isTrigger() && !collider->attachedRigidbody())
                addCollider(out, *collider);
        }
    });
    return out;
}

} // namespace lantern
