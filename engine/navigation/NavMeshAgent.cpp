#include "engine/navigation/NavMeshAgent.h"

#include "engine/navigation/Navigation.h"

namespace lantern {

// The crowd lives in the engine's Navigation; an agent that is not live is not in it, so its
// answers are those of an agent without a path.

bool NavMeshAgent::setDestination(const Vec3& destination) {
    return service<Navigation>().setDestination(*this, destination);
}

void NavMeshAgent::resetPath() {
    service<Navigation>().resetPath(*this);
}

bool NavMeshAgent::isOnNavMesh() const {
    return service<Navigation>().isOnNavMesh(*this);
}

Vec3 NavMeshAgent::velocity() const {
    return service<Navigation>().velocity(*this);
}

float NavMeshAgent::remainingDistance() const {
    return service<Navigation>().remainingDistance(*this);
}

bool NavMeshAgent::warp(const Vec3& position) {
    return service<Navigation>().warp(*this, position);
}

void NavMeshAgent::onEnabled() {
    service<Navigation>().add(*this);
}

void NavMeshAgent::onDisabled() {
    service<Navigation>().remove(*this);
}

} // namespace lantern
