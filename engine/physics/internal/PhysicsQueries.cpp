// The physics world's queries: ray casts and upright capsule casts and overlap tests.

#include "engine/physics/internal/BulletCallbacks.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace lantern {

using namespace physics;

namespace {

// A ray with no end is cut where it leaves everything there is, plus this, in world units.
constexpr float kRayBeyondWorld = 1.0f;

// The height given is the full length, caps included: radius 0.5 and height 2 leave 1 between the
// centres. A height below the diameter leaves 0, which is a sphere.
std::unique_ptr<btCapsuleShape> uprightCapsule(float radius, float height) {
    // Bullet's height is the distance between the cap centres.
    return std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2.0f * radius));
}

} // namespace

// Turns an endless query into a finite one, since a ray or sweep needs a real end point. The
// result bounds the distance in every direction, so it may be much longer than the way to the edge
// along one ray.
float PhysicsWorld::Impl::reachFrom(const btVector3& from) const {
    // Beyond the farthest corner of everything there is, nothing can be hit.
    btVector3 lo;
    btVector3 hi;
    broadphase.getBroadphaseAabb(lo, hi);
    btVector3 farthest;
    // Takes the farther side on each axis, which works inside the bounds and outside them: with
    // bounds from -10 to 10, a start at 4 gives 14.
    for (int i = 0; i < 3; ++i)
        farthest[i] = std::max(std::fabs(from[i] - lo[i]), std::fabs(from[i] - hi[i]));
    return farthest.length() + kRayBeyondWorld;
}

RaycastHit PhysicsWorld::Impl::hitOn(ColliderRec& rec, const Vec3& point, const Vec3& normal,
                                     float distance) const {
    RaycastHit hit;
    hit.collider = rec.collider;
    hit.gameObject = &hit.collider->gameObject();
    // Null for a collider that belongs to no body.
    hit.rigidbody = rec.body ? rec.body->component : nullptr;
    hit.distance = distance;
    hit.point = point;
    hit.normal = normal;
    return hit;
}

// Checks the input, brings the world up to date, lets RayQuery keep the closest hit among the
// broadphase's candidates, then turns that record into a public hit. The direction need not be of
// unit length, and its length does not scale the distance.
std::optional<RaycastHit> PhysicsWorld::Impl::raycast(const Ray& ray, float maxDistance, std::uint32_t mask,
                                                      bool hitTriggers, const Collider* ignore) {
    const float length = glm::length(ray.direction);
    // Written as !(length > ...) so that a NaN length fails too. An infinite maxDistance passes,
    // and reachFrom cuts it below.
    if (!isFinite(ray.origin) || !isFinite(ray.direction) || !(length > 1e-6f) || std::isnan(maxDistance)) {
        if (reports.first("ray"))
            log.warning(
                "A ray cast from {} along {} up to {} hits nothing: a ray needs a finite origin and distance "
                "and a direction that is finite and not zero.",
                shown(ray.origin), shown(ray.direction), maxDistance);
        return std::nullopt;
    }
    if (!(maxDistance > 0.0f))
        return std::nullopt;
    // Pending component changes go in before the bounds are read: reachFrom would otherwise
    // measure a world that lacks a collider just added.
    flush();

    const btVector3 from = toBt(ray.origin);
    const btVector3 dir = toBt(ray.direction / length);
    RayQuery query(from, dir, std::min(maxDistance, reachFrom(from)));
    query.mask = mask;
    query.hitTriggers = hitTriggers;
    query.ignore = ignore ? rec(*ignore) : nullptr;
    // The broadphase gets the slightly longer ray; the query keeps the true length for its exact
    // tests, so the extra part cannot produce a hit.
    broadphase.rayTest(from, from + dir * query.m_lambda_max, query);
    if (!query.hit)
        return std::nullopt;
    return hitOn(*query.hit, ray.origin + toVec3(dir) * query.distance, toVec3(query.normal), query.distance);
}

// Shared by the cast and the overlap test, under one report key for both. A height of zero is
// valid, as uprightCapsule makes a sphere of it.
bool PhysicsWorld::Impl::validCapsule(const char* query, const Vec3& center, float radius, float height) {
    if (isFinite(center) && std::isfinite(radius) && radius > 0.0f && std::isfinite(height) && height >= 0.0f)
        return true;
    if (reports.first("capsule"))
        log.warning(
            "A capsule {} at {} with radius {} and height {} finds nothing: it needs a finite centre, a "
            "radius above zero and a height of zero or more.",
            query, shown(center), radius, height);
    return false;
}

// Sweeps the capsule's centre along the direction and returns the first solid part that
// CapsuleSweep accepts. Triggers are not met, and surfaces the capsule is leaving or sliding along
// do not end the sweep.
std::optional<RaycastHit> PhysicsWorld::Impl::capsuleCast(const Vec3& center, float radius, float height,
                                                          const Vec3& direction, float maxDistance,
                                                          std::uint32_t mask, const Collider* ignore) {
    if (!validCapsule("cast", center, radius, height))
        return std::nullopt;
    const float length = glm::length(direction);
    if (!isFinite(direction) || !(length > 1e-6f) || std::isnan(maxDistance)) {
        if (reports.first("capsule"))
            log.warning(
                "A capsule cast from {} along {} up to {} finds nothing: it needs a direction that is finite "
                "and not zero, and a distance.",
                shown(center), shown(direction), maxDistance);
        return std::nullopt;
    }
    if (!(maxDistance > 0.0f))
        return std::nullopt;
    flush();

    const btVector3 from = toBt(center);
    const btVector3 dir = toBt(direction / length);
    // The radius and height are added so that the whole capsule, not just its centre, can pass the
    // farthest corner. An infinite maxDistance ends up finite here, which the end pose needs.
    const float reach = std::min(maxDistance, reachFrom(from) + radius + height);
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), from + dir * reach);
    const auto shape = uprightCapsule(radius, height);
    CapsuleSweep sweep(start.getOrigin(), end.getOrigin());
    sweep.mask = mask;
    sweep.ignore = ignore ? rec(*ignore) : nullptr;
    dynamics.convexSweepTest(shape.get(), start, end, sweep);
    if (!sweep.hasHit() || !sweep.part)
        return std::nullopt;
    // Bullet reports a fraction of the sweep: 0.25 of a reach of 8 is 2. This is how far the
    // centre travels, not its distance to the hit point.
    const float distance = sweep.m_closestHitFraction * reach;
    return hitOn(*sweep.part, toVec3(sweep.m_hitPointWorld), glm::normalize(toVec3(sweep.m_hitNormalWorld)),
                 distance);
}

// Replaces what out held, so an invalid capsule leaves it empty. CapsuleContacts writes one entry
// for each collider, with its deepest contact.
void PhysicsWorld::Impl::capsuleOverlaps(const Vec3& center, float radius, float height, std::uint32_t mask,
                                         const Collider* ignore, float tolerance,
                                         std::vector<CapsuleOverlap>& out) {
    out.clear();
    if (!validCapsule("overlap test", center, radius, height))
        return;
    flush();
    const auto shape = uprightCapsule(radius, height);
    // The probe is never added to the world and lives only for this call; it borrows the shape,
    // which is declared first and so outlives it.
    btCollisionObject probe;
    probe.setCollisionShape(shape.get());
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    CapsuleContacts contacts;
    contacts.probe = &probe;
    contacts.mask = mask;
    contacts.ignore = ignore ? rec(*ignore) : nullptr;
    // A negative or NaN tolerance becomes zero, so points that merely touch or are still apart do
    // not count as overlaps.
    contacts.tolerance = std::max(0.0f, tolerance);
    contacts.out = &out;
    dynamics.contactTest(&probe, contacts);
}

} // namespace lantern
