#pragma once

#include "engine/core/Math.h"
#include "engine/core/ReportOnce.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Walks its scene object along the navigation mesh to a destination, with the movement settings
// below (world units, seconds, degrees). The object's position is the agent's foot point on the
// mesh; moving the object in code moves the agent there. A destination that cannot be reached,
// or an agent that is not on the mesh, is reported once (until it is fixed) and the agent stays
// where it is.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;            // top speed, units per second
    float angularSpeed = 120.0f;   // turning, degrees per second
    float acceleration = 8.0f;     // units per second squared
    float stoppingDistance = 0.0f; // stops this near the destination
    float radius = 0.5f;           // for avoiding other agents
    float height = 2.0f;
    bool updateRotation = true; // face the way it walks

    // Cheap to call every frame with a moving target. Returns false (and reports once) when the
    // destination is off the mesh or cannot be reached; the agent then stops. Before the first bake
    // the destination waits for it (and true is returned).
    bool setDestination(const Vec3& destination);
    const Vec3& destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    void resetPath();
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped) { stopped_ = stopped; }
    bool isOnNavMesh() const;
    Vec3 velocity() const;
    // Distance left along the path; 0 without one.
    float remainingDistance() const;
    // Puts the agent (and its object) at the nearest mesh point to position.
    bool warp(const Vec3& position);

    void onEnabled() override;
    void onDisabled() override;

    static void reflect(TypeBuilder<NavMeshAgent>& t) {
        t.describe("Walks its object along the navigation mesh to a destination.");
        t.field("speed", &NavMeshAgent::speed, "top speed, world units per second")
            .field("angularSpeed", &NavMeshAgent::angularSpeed, "turning speed, degrees per second")
            .field("acceleration", &NavMeshAgent::acceleration, "world units per second squared")
            .field("stoppingDistance", &NavMeshAgent::stoppingDistance,
                   "stops this near the destination, world units")
            .field("radius", &NavMeshAgent::radius, "world units kept from other agents")
            .field("height", &NavMeshAgent::height, "the agent's height, world units")
            .field("updateRotation", &NavMeshAgent::updateRotation, "true: faces the way it walks")
            .operation("ResetPath", &NavMeshAgent::resetPath, "stops and forgets the destination");
    }

private:
    friend class Navigation;
    friend struct Navigation::Impl;

    Vec3 destination_{0.0f};
    bool hasPath_ = false;
    bool stopped_ = false;
    int crowdIndex_ = -1;        // slot in the navigation's crowd, -1 when not placed
    Vec3 writtenPosition_{0.0f}; // last position written to the transform, to spot moves in code
    int listIndex_ = -1;         // place in the navigation's agent list while live, -1 otherwise
    ReportOnce reported_;
};

} // namespace lantern
