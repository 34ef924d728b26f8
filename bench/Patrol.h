#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <array>
#include <cstdint>
#include <random>

namespace lantern::bench {

// What a patrolling guard does each frame: walk toward the current waypoint at a fixed speed,
// turn toward it at a fixed rate, take the next waypoint once there.
struct PatrolRoute {
    std::array<Vec3, 4> waypoints{};
    std::uint32_t next = 0;
    float speed = 3.5f;    // metres per second
    float turnRate = 6.0f; // slerp fraction per second toward the facing of the way ahead
};

// The one update shared by the component and the plain-array baseline, so both do the same math.
inline void patrolStep(PatrolRoute& route, Vec3& position, Quat& rotation, float dt) {
    const Vec3 target = route.waypoints[route.next];
    const Vec3 toTarget = target - position;
    const float distance = glm::length(toTarget);
    const float step = route.speed * dt;
    if (distance <= step) {
        position = target;
        route.next = (route.next + 1) % static_cast<std::uint32_t>(route.waypoints.size());
    } else {
        position += toTarget * (step / distance);
    }
    rotation = slerpClamped(rotation, lookRotation(toTarget), route.turnRate * dt);
}

// A route around a square of 4 to 20 m at a random place; the same seed gives the same routes.
inline PatrolRoute randomRoute(std::mt19937& rng, Vec3& start) {
    std::uniform_real_distribution<float> place(-500.0f, 500.0f);
    std::uniform_real_distribution<float> size(4.0f, 20.0f);
    const Vec3 corner(place(rng), 0.0f, place(rng));
    const float side = size(rng);
    PatrolRoute route;
    route.waypoints = {corner, corner + Vec3(side, 0, 0), corner + Vec3(side, 0, side),
                       corner + Vec3(0, 0, side)};
    start = corner + Vec3(-side, 0.0f, -side * 0.5f);
    return route;
}

class Patrol : public Component {
public:
    PatrolRoute route;

    void onFrame(float dt) override {
        Transform& t = transform();
        Vec3 position = t.position();
        Quat rotation = t.rotation();
        patrolStep(route, position, rotation, dt);
        t.setPositionAndRotation(position, rotation);
    }
};

// The plain-array baseline: the same state in one struct, no object, no virtual call.
struct PlainPatrol {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    PatrolRoute route;

    void step(float dt) {
        Quat turned = rotation;
        patrolStep(route, position, turned, dt);
        rotation = glm::normalize(turned); // as Transform::setLocalRotation does
    }
};

} // namespace lantern::bench
