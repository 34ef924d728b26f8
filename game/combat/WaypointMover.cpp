/*
 * Moves an object round a closed loop of points. The first frame copies the marks' positions, so
 * marks moved later change nothing. Each frame then turns, steps toward the current point and,
 * once near it, runs the wait that advances the index.
 */
#include "game/combat/WaypointMover.h"

#include "engine/scene/Transform.h"

namespace lantern {

void WaypointMover::onFirstFrame() {
    GameObject* parent = waypointParent.get();
    if (!parent)
        return;
    const float height = transform().position().y;
    const Transform& marks = parent->transform();
    // Inactive children count too: they only mark places.
    for (int i = 0; i < marks.childCount(); ++i) {
        const Vec3 p = marks.child(i)->position();
        waypoints.push_back({p.x, height, p.z});
    }
}

void WaypointMover::onFrame(float dt) {
    if (waypoints.empty())
        return;
    const int n = static_cast<int>(waypoints.size());
    const Vec3 target = waypoints[static_cast<std::size_t>(currentWaypointIndex)];
    // The modulo closes the loop: with 4 points, index 3 looks ahead to 0.
    const Vec3 ahead = waypoints[static_cast<std::size_t>((currentWaypointIndex + 1) % n)];
    Transform& self = transform();

    // Faces the next leg already while closing on a corner and while waiting at it.
    const Vec3 toAhead = ahead - self.position();
    const float length = glm::length(toAhead);
    // A near-zero vector becomes zero, which avoids the division and skips the turn below.
    const Vec3 direction = length > 0.00001f ? toAhead / length : Vec3(0.0f);
    if (glm::dot(direction, direction) > 0.001f)
        self.setRotation(turnToward(self.rotation(), direction, rotationSpeed * dt));

    const Vec3 position = moveTowards(self.position(), target, speed * dt);
    self.setPosition(position);

    const Vec3 offset = position - target;
    // Squares spare a root; the comparison is strict, so a waypointThreshold of 0 never advances.
    if (glm::dot(offset, offset) < waypointThreshold * waypointThreshold) {
        waitTimer += dt;
        if (waitTimer >= maxWaitTime) {
            currentWaypointIndex = (currentWaypointIndex + 1) % n;
            waitTimer = 0.0f;
        }
    } else {
        waitTimer = 0.0f;
    }
}

} // namespace lantern
