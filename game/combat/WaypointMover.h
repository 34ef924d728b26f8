#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

#include <vector>

namespace lantern {

// Patrols a closed loop through the positions of waypointParent's direct children (sibling
// order, taken once on the first frame, at the patroller's own starting height). It walks
// straight to each waypoint, stays there maxWaitTime seconds of game time, then heads for the
// next; all the while it faces the waypoint after the one it is walking to.
class WaypointMover : public Component {
public:
    Ref<GameObject> waypointParent; // none: no patrol
    float speed = 5.0f;             // units per second
    float rotationSpeed = 5.0f;     // turning factor per second
    float waypointThreshold = 0.2f; // units: nearer than this counts as reached
    float maxWaitTime = 1.0f;       // seconds at each reached waypoint

    void onFirstFrame() override;
    void onFrame(float dt) override;

    static void reflect(TypeBuilder<WaypointMover>& t) {
        t.describe("Patrols a loop through the children of waypointParent, waiting at each.");
        using W = WaypointMover;
        t.field("waypointParent", &W::waypointParent,
                "its children are the waypoints, in order; null: no patrol")
            .field("speed", &W::speed, "world units per second")
            .field("rotationSpeed", &W::rotationSpeed, "fraction of the remaining turn per second")
            .field("waypointThreshold", &W::waypointThreshold, "distance that counts as reached, world units")
            .field("maxWaitTime", &W::maxWaitTime, "seconds of game time at each waypoint")
            .state("waypoints", &W::waypoints, "the loop's world positions, taken at the first frame")
            .state("currentWaypointIndex", &W::currentWaypointIndex, "index of the waypoint walked to")
            .state("waitTimer", &W::waitTimer, "seconds spent within reach of the current waypoint");
    }

private:
    std::vector<Vec3> waypoints;
    int currentWaypointIndex = 0;
    float waitTimer = 0.0f; // seconds spent within reach of the current waypoint
};

} // namespace lantern
