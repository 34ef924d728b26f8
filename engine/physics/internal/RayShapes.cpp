/*
 * Intersects a ray with a box, sphere or capsule centred on the origin, and gives a volume's inner
 * radius. rayEnters() picks the test by the volume's kind; each test turns away origins inside the
 * volume and writes t and normal only on a hit. The direction must have unit length, since the
 * sphere equation is solved with a leading factor of 1.
 */
#include "engine/physics/internal/RayShapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lantern::physics {

namespace {

// Compared with a component of the direction for boxes, but with a squared length for capsules,
// where it means a length of about 1e-6.
constexpr float kParallel = 1e-12f;

// Cuts the ray with the three slabs: it is inside the box from the last entry to the first exit.
// For h = (1, 1, 1), o = (-3, 0, 0) and d = (1, 0, 0), x gives 2 to 4 and the others are skipped,
// so t = 2 with normal -x.
bool rayBox(const btVector3& h, const btVector3& o, const btVector3& d, float maxT, float& t,
            btVector3& normal) {
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int axis = -1;
    float side = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray along the slab never crosses its faces: it misses if it starts outside, and
        // otherwise this axis sets no limit. Skipping it also avoids dividing by zero.
        if (std::fabs(d[i]) < kParallel) {
            if (std::fabs(o[i]) > h[i])
                return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv;
        float t2 = (h[i] - o[i]) * inv;
        float s = -1.0f; // entering through the face at -h
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        // Being strict, this keeps the earlier axis's normal when an edge or corner is met.
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
            side = s;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar)
            return false;
    }
    // A negative entry means that the origin is inside the box or the box lies behind.
    if (axis < 0 || tNear < 0.0f || tNear > maxT)
        return false;
    t = tNear;
    normal.setValue(0, 0, 0);
    normal[axis] = side;
    return true;
}

// The sphere's entry for an origin outside it (or on it); t < 0 when missed.
float sphereEntry(const btVector3& oc, const btVector3& d, float r) {
    // Solves t² + 2bt + c = 0 for the nearer root. With r = 1, oc = (-3, 0, 0) and d = (1, 0, 0):
    // b = -3, c = 8, disc = 1 and t = 2.
    const float b = oc.dot(d);
    const float c = oc.dot(oc) - r * r;
    if (b > 0.0f && c > 0.0f)
        return -1.0f; // outside and pointing away
    const float disc = b * b - c;
    if (disc < 0.0f)
        return -1.0f;
    // Clamped because callers read a negative value as a miss, and rounding may give one for an
    // origin on the surface.
    return std::max(0.0f, -b - std::sqrt(disc));
}

bool raySphere(float r, const btVector3& o, const btVector3& d, float maxT, float& t, btVector3& normal) {
    if (o.length2() < r * r)
        return false;
    const float entry = sphereEntry(o, d, r);
    if (entry < 0.0f || entry > maxT)
        return false;
    t = entry;
    normal = (o + d * t).normalized();
    return true;
}

bool rayCapsule(float r, float hh, int axis, const btVector3& o, const btVector3& d, float maxT, float& t,
                btVector3& normal) {
    btVector3 along(0, 0, 0);
    along[axis] = 1.0f;
    auto closestOnSegment = [&](const btVector3& p) { return along * std::clamp(p[axis], -hh, hh); };
    if ((o - closestOnSegment(o)).length2() < r * r)
        return false;

    float best = std::numeric_limits<float>::infinity();
    // The side: the ray against the infinite cylinder, kept where it lies between the caps.
    btVector3 o2 = o;
    // Without their axis parts, origin and direction describe a ray against a circle; d2 is
    // shorter than 1 unless the ray is perpendicular to the axis, hence the division by a.
    btVector3 d2 = d;
    o2[axis] = 0.0f;
    d2[axis] = 0.0f;
    const float a = d2.length2();
    if (hh > 0.0f && a > kParallel) {
        const float b = o2.dot(d2);
        const float c = o2.length2() - r * r;
        const float disc = b * b - a * c;
        if (disc >= 0.0f) {
            const float side = (-b - std::sqrt(disc)) / a;
            // With r = 1, hh = 2, axis y, o = (-5, 0, 0) and d = (0.6, 0.8, 0), side is about 6.67
            // at height 5.33, beyond the caps, so it is not kept.
            if (side >= 0.0f && std::fabs(o[axis] + side * d[axis]) <= hh)
                best = side;
        }
    }
    // The caps: whole spheres, since the origin is outside both.
    for (const float end : {hh, -hh}) {
        const float cap = sphereEntry(o - along * end, d, r);
        if (cap >= 0.0f && cap < best)
            best = cap;
    }
    if (!(best <= maxT))
        return false;
    t = best;
    const btVector3 p = o + d * t;
    // Measured from the nearest point of the segment, the normal is square to the axis on the side
    // and radial on the caps.
    normal = (p - closestOnSegment(p)).normalized();
    return true;
}

} // namespace

bool rayEnters(const Volume& volume, const btVector3& o, const btVector3& d, float maxT, float& t,
               btVector3& normal) {
    switch (volume.kind) {
    case ShapeKind::Box:
        return rayBox(volume.halfExtents, o, d, maxT, t, normal);
    case ShapeKind::Sphere:
        return raySphere(volume.radius, o, d, maxT, t, normal);
    case ShapeKind::Capsule:
        return rayCapsule(volume.radius, volume.halfHeight, volume.axis, o, d, maxT, t, normal);
    case ShapeKind::Other:
        break;
    }
    return false;
}

float innerRadius(const Volume& volume) {
    switch (volume.kind) {
    case ShapeKind::Box:
        // The thinnest direction decides: half extents of 2, 0.5 and 1 give 0.5.
        return std::min({volume.halfExtents.x(), volume.halfExtents.y(), volume.halfExtents.z()});
    case ShapeKind::Sphere:
    case ShapeKind::Capsule:
        return volume.radius;
    case ShapeKind::Other:
        break;
    }
    return 0.0f;
}

} // namespace lantern::physics
