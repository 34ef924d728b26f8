#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/Engine.h"

namespace lantern {

// The crowd lives in the engine's Navigation; an agent that is not live is not in it, so its
// answers are those of an agent without a path.

bool NavMeshAgent::setDestination(const Vec3& destination) {
    return engine().navigation().setDestination(*this, destination);
}

void NavMeshAgent::resetPath() {
    engine().navigation().resetPath(*this);
}

bool NavMeshAgent::isOnNavMesh() const {
    return engine().navigation().isOnNavMesh(*this);
}

Vec3 NavMeshAgent::velocity() const {
    return engine().navigation().velocity(*this);
}

float NavMeshAgent::remainingDistance() const {
    return engine().navigation().remainingDistance(*this);
}

bool NavMeshAgent::warp(const Vec3& position) {
    return engine().navigation().warp(*this, position);
}

void NavMeshAgent::onEnabled() {
    engine().navigation().add(*this);
}

void NavMeshAgent::onDisabled() {
    engine().navigation().remove(*this);
}

} // namespace lantern
