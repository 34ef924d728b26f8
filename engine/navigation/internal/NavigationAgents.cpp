// The agents on the navigation mesh: their places in the crowd, destinations, movement and
// turning, and the answers to their own calls.

#include "engine/core/Log.h"
#include "engine/core/MessageText.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/internal/NavigationImpl.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"

#include <DetourCommon.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace lantern {

using namespace navigation;

namespace {

// A destination that moved less than this (world units) since it was last looked up keeps that
// answer: chasers set one every frame.
constexpr float kRequeryDistance = 0.1f;
// Keys kept in an agent's reported_ next to the field names; clearing one lets that problem be
// reported again.
constexpr char kOffMesh[] = "off mesh";
constexpr char kUnreachable[] = "unreachable";

// The field defaults, standing in for values that cannot be used.
const NavMeshAgent& agentDefaults() {
    static const NavMeshAgent defaults;
    return defaults;
}

} // namespace

// Shared by place and setDestination. place clears the key once it finds the mesh, so a later
// failure is reported anew.
void Navigation::Impl::reportOffMesh(NavMeshAgent& a, const Vec3& p) {
    reportProblemOnce(a, a.reported_, kOffMesh, Outcome::Fallback,
                      "position {} is not on the navigation mesh; it stays where it is", shown(p));
}

// Zero passes only with zeroAllowed: a speed of 0 is kept, while a radius of 0 gives way to the
// fallback. NaN and infinity fail either way. The agent's own field is left unchanged, so it is
// checked again at the next use.
float Navigation::Impl::field(NavMeshAgent& a, const char* name, float value, float fallback,
                              bool zeroAllowed) {
    const bool ok = std::isfinite(value) && (zeroAllowed ? value >= 0.0f : value > 0.0f);
    if (ok) {
        a.reported_.clear(name);
        return value;
    }
    reportFieldOnce(a, a.reported_, Outcome::Fallback, name, "must be {} and finite, got {}; using {}",
                    zeroAllowed ? "zero or above" : "above zero", value, fallback);
    return fallback;
}

// Builds the crowd's view of the agent from its current fields. The two ranges follow from the
// radius: 0.5 gives a query range of 6 and a path optimization range of 15.
dtCrowdAgentParams Navigation::Impl::paramsOf(NavMeshAgent& a, bool arrived) {
    const NavMeshAgent& d = agentDefaults();
    dtCrowdAgentParams p{};
    p.radius = field(a, "radius", a.radius, d.radius, false);
    p.height = field(a, "height", a.height, d.height, false);
    p.maxAcceleration = field(a, "acceleration", a.acceleration, d.acceleration, true);
    p.maxSpeed = field(a, "speed", a.speed, d.speed, true);
    // A top speed of zero holds the agent back without taking it out of the crowd, so others still
    // steer around it.
    if (a.stopped_ || arrived)
        p.maxSpeed = 0.0f;
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = &a;
    return p;
}

// Compares just the values that can change for one agent: the ranges derive from the radius, the
// rest are constants, and userData stays the same agent.
bool Navigation::Impl::sameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed;
}

void Navigation::Impl::writePosition(NavMeshAgent& a, const Vec3& p) {
    Transform& t = a.transform();
    t.setPosition(p);
    // Reads the position back instead of keeping p. update compares exactly, so if the transform
    // rounded the value, storing p would look like a move made in code and the agent would be
    // placed again, at rest, on the next update.
    a.writtenPosition_ = t.position();
}

// Zeroing both velocities stops the agent at once; resetMoveTarget alone would let it slow down at
// its acceleration.
void Navigation::Impl::halt(int index) {
    crowd->resetMoveTarget(index);
    dtCrowdAgent* ag = crowd->getEditableAgent(index);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
}

void Navigation::Impl::unplace(NavMeshAgent& a) {
    if (a.crowdIndex_ < 0)
        return;
    if (crowd)
        crowd->removeAgent(a.crowdIndex_);
    // The crowd and slots share one index, so both are freed together. The null agent of an empty
    // Slot is how grow knows to skip it.
    slots[static_cast<std::size_t>(a.crowdIndex_)] = Slot{};
    a.crowdIndex_ = -1;
}

// A Detour crowd has a fixed size, so the agents move into a larger one: a capacity of 64 becomes
// 128. The old crowd is read throughout the copy and replaced only at the end; if init fails,
// nothing has changed.
bool Navigation::Impl::grow() {
    const int bigger = std::max(kInitialCrowd, capacity * 2);
    std::unique_ptr<dtCrowd, CrowdFree> next(dtAllocCrowd());
    if (!next || !next->init(bigger, baked.agentRadius, mesh.get())) {
        log->warning("Navigation: no room for {} agents; the agent stays off the mesh.", bigger);
        return false;
    }
    std::vector<Slot> nextSlots(static_cast<std::size_t>(bigger));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Slot& s = slots[i];
        if (!s.agent)
            continue;
        const dtCrowdAgent* old = crowd->getAgent(static_cast<int>(i));
        // The new crowd hands out its own indices, which can differ from the old ones, so the
        // agent and its slot are both filed under the new index.
        const int index = next->addAgent(old->npos, &s.pushed);
        dtCrowdAgent* ag = next->getEditableAgent(index);
        dtVcopy(ag->vel, old->vel);
        // The target carries over but the corridor does not, so the path is found again. An
        // arrived agent has no target here and stays arrived through its copied slot.
        if (old->targetState != DT_CROWDAGENT_TARGET_NONE && old->targetRef)
            next->requestMoveTarget(index, old->targetRef, old->targetPos);
        s.agent->crowdIndex_ = index;
        nextSlots[static_cast<std::size_t>(index)] = s;
    }
    crowd = std::move(next);
    slots = std::move(nextSlots);
    capacity = bigger;
    return true;
}

bool Navigation::Impl::place(NavMeshAgent& a, const Vec3& p) {
    dtPolyRef ref = 0;
    Vec3 point{0.0f};
    if (!crowd || !nearest(p, placementExtents(), ref, point)) {
        unplace(a);
        // Recorded on failure too, so that update does not try the same spot every frame; it tries
        // again once the transform differs from p.
        a.writtenPosition_ = p;
        reportOffMesh(a, p);
        return false;
    }
    a.reported_.clear(kOffMesh);
    if (a.crowdIndex_ < 0) {
        dtCrowdAgentParams params = paramsOf(a, false);
        int index = crowd->addAgent(&point.x, &params);
        // addAgent gives a negative index when the crowd is full. grow replaces both crowd and
        // slots, so references into either must be taken after this point.
        if (index < 0 && grow())
            index = crowd->addAgent(&point.x, &params);
        if (index < 0) {
            a.writtenPosition_ = p;
            return false;
        }
        a.crowdIndex_ = index;
        Slot& s = slots[static_cast<std::size_t>(index)];
        s = Slot{};
        s.agent = &a;
        s.pushed = params;
    }
    // Where the crowd put it may differ from the nearest point by its own search; start from
    // the point found here, at rest.
    dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex_);
    ag->corridor.reset(ref, &point.x);
    // The boundary caches wall segments around the old position, so it goes together with the old
    // corridor.
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0.0f;
    ag->targetReplanTime = 0.0f;
    ag->nneis = 0;
    ag->ncorners = 0;
    ag->desiredSpeed = 0.0f;
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->disp, 0, 0, 0);
    dtVcopy(ag->npos, &point.x);
    // addAgent marks an agent invalid when its own search finds no polygon; ref was found above,
    // so the agent can walk.
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    crowd->resetMoveTarget(a.crowdIndex_);
    Slot& s = slots[static_cast<std::size_t>(a.crowdIndex_)];
    // Whether a destination can be reached depends on the starting polygon, so the last answer no
    // longer counts.
    s.hasQuery = false;
    s.arrived = false;
    writePosition(a, point);
    // Comes last because request reads the start polygon from the corridor set above. The result
    // is ignored: the agent counts as placed even when its destination cannot be reached.
    if (a.hasPath_)
        request(a, a.destination_, true);
    return true;
}

// Returns false in all cases so that request can end with it. Clearing hasPath_ keeps a later
// placement from taking this destination up again.
bool Navigation::Impl::unreachable(NavMeshAgent& a, const Vec3& destination) {
    if (a.crowdIndex_ >= 0)
        halt(a.crowdIndex_);
    a.hasPath_ = false;
    reportProblemOnce(a, a.reported_, kUnreachable, Outcome::Fallback,
                      "destination {} cannot be reached; the agent stays where it is", shown(destination));
    return false;
}

// The agent must already be in the crowd, since its index is used unchecked once the destination
// proves finite.
bool Navigation::Impl::request(NavMeshAgent& a, const Vec3& destination, bool force) {
    a.destination_ = destination;
    if (!isFinite(destination))
        return unreachable(a, destination);
    const int index = a.crowdIndex_;
    Slot& s = slots[static_cast<std::size_t>(index)];
    // Measured from the destination last looked up, not the last one asked for, so small steps add
    // up: three moves of 0.04 in one direction give 0.04, 0.08 and 0.12, and the third is looked
    // up. Failed lookups are remembered as well.
    if (!force && s.hasQuery && glm::distance(destination, s.queried) <= kRequeryDistance) {
        if (s.reachable)
            a.hasPath_ = true;
        return s.reachable;
    }
    s.queried = destination;
    s.hasQuery = true;
    dtPolyRef ref = 0;
    Vec3 point{0.0f};
    const dtCrowdAgent* ag = crowd->getAgent(index);
    const dtPolyRef at = ag->corridor.getFirstPoly();
    // The order matters: nearest fills in the ref that the island test needs. Without that test
    // the crowd would accept a target on a separate part of the mesh and follow a partial path
    // toward it.
    s.reachable = at && nearest(destination, placementExtents(), ref, point) && islandOf(ref) == islandOf(at);
    if (!s.reachable)
        return unreachable(a, destination);
    a.reported_.clear(kUnreachable);
    a.hasPath_ = true;
    // Lets the next update restore the speed that arrival had set to zero.
    s.arrived = false;
    s.target = point;

    // A target that moved a little along the mesh drags the path's end with it; anything else
    // is a new path request, answered within the crowd's next updates.
    dtCrowdAgent* e = crowd->getEditableAgent(index);
    // moveTargetPosition slides along the surface and may stop short, at a wall for instance, so
    // the last polygon and a distance under 0.001 units confirm that it got there. A partial path
    // is left out because its end is not the target.
    if (e->targetState == DT_CROWDAGENT_TARGET_VALID && !e->partial &&
        e->corridor.moveTargetPosition(&point.x, query.get(), &filter) && e->corridor.getLastPoly() == ref &&
        dtVdist2DSqr(e->corridor.getTarget(), &point.x) < 1e-6f) {
        // The crowd replans from these two values and grow copies them, so they have to follow the
        // dragged end.
        e->targetRef = ref;
        dtVcopy(e->targetPos, e->corridor.getTarget());
        return true;
    }
    crowd->requestMoveTarget(index, ref, &point.x);
    return true;
}

float Navigation::Impl::remaining(const NavMeshAgent& a) const {
    if (!a.hasPath_ || a.crowdIndex_ < 0)
        return 0.0f;
    const Slot& s = slots[static_cast<std::size_t>(a.crowdIndex_)];
    const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex_);
    Vec3 from = toVec(ag->npos);
    // Without a move request the crowd no longer refreshes the corners, so the straight distance
    // is used.
    if (s.arrived || ag->targetState == DT_CROWDAGENT_TARGET_NONE)
        return glm::distance(from, s.target);
    float d = 0.0f;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vec3 corner = toVec(&ag->cornerVerts[i * 3]);
        d += glm::distance(from, corner);
        from = corner;
    }
    // The crowd keeps only the next few corners. If the last one is the path's end, legs of 3 and
    // 4 units give 7; if not, and the target lies 5 further on, the result is 12.
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        d += glm::distance(from, s.target);
    return d;
}

void Navigation::Impl::turn(NavMeshAgent& a, const Vec3& velocity, float dt) {
    if (!a.updateRotation)
        return;
    const float angular = field(a, "angularSpeed", a.angularSpeed, agentDefaults().angularSpeed, true);
    // The squared limit means 0.001 units per second; below that the direction of travel is mostly
    // noise.
    if (velocity.x * velocity.x + velocity.z * velocity.z < 1e-6f || angular <= 0.0f)
        return;
    Transform& t = a.transform();
    const Quat rotation = t.rotation();
    const Vec3 forward = rotation * axes::forward;
    if (forward.x * forward.x + forward.z * forward.z < 1e-8f)
        return; // looking straight up or down: no heading to turn
    // Both headings are measured from +Z toward +X, the way a positive turn about the up axis
    // goes.
    const float want = glm::degrees(std::atan2(velocity.x, velocity.z));
    const float have = glm::degrees(std::atan2(forward.x, forward.z));
    // Picks the shorter way round: wanting 170 degrees while at -170 gives 340, which becomes -20.
    float delta = std::remainder(want - have, 360.0f);
    // The largest turn this frame: 120 degrees per second over 0.02 seconds allows 2.4 degrees.
    const float most = angular * dt;
    delta = std::clamp(delta, -most, most);
    // Multiplying from the left turns about the world's up axis, so any tilt of the object is
    // kept.
    if (delta != 0.0f)
        t.setRotation(glm::angleAxis(glm::radians(delta), axes::up) * rotation);
}

void Navigation::update(float dt) {
    Impl& m = *impl_;
    // Written as a negation so that NaN is turned away too.
    if (!(dt > 0.0f) || !std::isfinite(dt))
        return;
    for (NavMeshAgent* a : m.agents) {
        const Vec3 p = a->transform().position();
        if (p != a->writtenPosition_) // moved in code since the last write, or never placed
            m.place(*a, p);
        else if (a->crowdIndex_ < 0)
            continue;
        if (a->crowdIndex_ < 0)
            continue;
        // Taken only after place, which may have grown the crowd and replaced slots.
        Impl::Slot& s = m.slots[static_cast<std::size_t>(a->crowdIndex_)];
        const dtCrowdAgentParams params = m.paramsOf(*a, s.arrived);
        if (!Impl::sameParams(params, s.pushed)) {
            s.pushed = params;
            m.crowd->updateAgentParameters(a->crowdIndex_, &params);
        }
    }
    if (!m.crowd)
        return;
    // New places and parameters are all handed over before this step, and the results are read
    // back in a second pass.
    m.crowd->update(dt, nullptr);
    for (NavMeshAgent* a : m.agents) {
        if (a->crowdIndex_ < 0)
            continue;
        const dtCrowdAgent* ag = m.crowd->getAgent(a->crowdIndex_);
        const Vec3 p = toVec(ag->npos);
        if (p != a->writtenPosition_)
            m.writePosition(*a, p);
        m.turn(*a, toVec(ag->vel), dt);
        Impl::Slot& s = m.slots[static_cast<std::size_t>(a->crowdIndex_)];
        const float stopAt =
            m.field(*a, "stoppingDistance", a->stoppingDistance, agentDefaults().stoppingDistance, true);
        // A stopping distance of 2 ends the walk once 2 units or less remain. The next update then
        // sends a top speed of zero, while hasPath_ stays set. With 0 the agent walks on to the
        // target itself.
        if (a->hasPath_ && !s.arrived && stopAt > 0.0f && m.remaining(*a) <= stopAt) {
            s.arrived = true;
            m.crowd->resetMoveTarget(a->crowdIndex_);
        }
    }
}

void Navigation::add(NavMeshAgent& agent) {
    Impl& m = *impl_;
    if (agent.listIndex_ >= 0)
        return;
    agent.listIndex_ = static_cast<int>(m.agents.size());
    m.agents.push_back(&agent);
    agent.crowdIndex_ = -1;
    if (m.crowd) {
        m.place(agent, agent.transform().position());
        return;
    }
    // NaN equals nothing, itself included, so update sees this agent as moved until a real
    // position is recorded. Set before the bake so as not to overwrite what that records.
    agent.writtenPosition_ = Vec3(std::numeric_limits<float>::quiet_NaN()); // placed by the bake
    m.bakeIfWaiting(); // the first agent of a scene that was not baked at its load
}

void Navigation::remove(NavMeshAgent& agent) {
    Impl& m = *impl_;
    if (agent.listIndex_ < 0)
        return;
    m.unplace(agent);
    const auto at = static_cast<std::size_t>(agent.listIndex_);
    // Fills the gap with the last agent, so removal takes constant time but changes the order. The
    // index is cleared at the end because the removed agent may itself be the last one.
    m.agents[at] = m.agents.back();
    m.agents[at]->listIndex_ = agent.listIndex_;
    m.agents.pop_back();
    agent.listIndex_ = -1;
}

bool Navigation::setDestination(NavMeshAgent& agent, const Vec3& destination) {
    Impl& m = *impl_;
    if (agent.listIndex_ < 0) {
        agent.destination_ = destination;
        return false;
    }
    if (!m.mesh) { // before the bake: taken up when the agent is placed
        agent.destination_ = destination;
        agent.hasPath_ = true;
        return true;
    }
    if (agent.crowdIndex_ < 0) {
        const Vec3 p = agent.transform().position();
        // An unchanged position means that placing failed here before, so the search is not
        // repeated.
        if (p == agent.writtenPosition_ || !m.place(agent, p)) {
            agent.destination_ = destination;
            agent.hasPath_ = false;
            m.reportOffMesh(agent, p);
            return false;
        }
    }
    return m.request(agent, destination, false);
}

void Navigation::resetPath(NavMeshAgent& agent) {
    Impl& m = *impl_;
    agent.hasPath_ = false;
    if (agent.crowdIndex_ < 0 || !m.crowd)
        return;
    m.crowd->resetMoveTarget(agent.crowdIndex_);
    Impl::Slot& s = m.slots[static_cast<std::size_t>(agent.crowdIndex_)];
    // Without this, setting the same destination again would return the remembered answer and
    // never send a new move request.
    s.hasQuery = false;
    s.arrived = false;
}

bool Navigation::isOnNavMesh(const NavMeshAgent& agent) const {
    const Impl& m = *impl_;
    // The crowd marks an agent invalid when it loses its polygon, so having an index is not
    // enough.
    return agent.crowdIndex_ >= 0 && m.crowd &&
           m.crowd->getAgent(agent.crowdIndex_)->state != DT_CROWDAGENT_STATE_INVALID;
}

Vec3 Navigation::velocity(const NavMeshAgent& agent) const {
    const Impl& m = *impl_;
    if (agent.crowdIndex_ < 0 || !m.crowd)
        return Vec3(0.0f);
    return toVec(m.crowd->getAgent(agent.crowdIndex_)->vel);
}

float Navigation::remainingDistance(const NavMeshAgent& agent) const {
    return impl_->crowd ? impl_->remaining(agent) : 0.0f;
}

bool Navigation::warp(NavMeshAgent& agent, const Vec3& position) {
    if (agent.listIndex_ < 0)
        return false;
    // place takes a pending destination up again from the new spot.
    return impl_->place(agent, position);
}

} // namespace lantern
