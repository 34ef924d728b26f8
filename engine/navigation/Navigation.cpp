#include "engine/navigation/Navigation.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/internal/MeshBaker.h"
#include "engine/navigation/internal/StaticGeometry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace lantern {

namespace {

// A destination that moved less than this (world units) since it was last looked up keeps that
// answer: chasers set one every frame.
constexpr float kRequeryDistance = 0.1f;
constexpr int kQueryNodes = 8192;
constexpr int kMaxPathPolys = 4096;
constexpr int kMaxCorners = 1024;
constexpr int kInitialCrowd = 64;
constexpr char kOffMesh[] = "off mesh";
constexpr char kUnreachable[] = "unreachable";

struct MeshFree {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryFree {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdFree {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

Vec3 toVec(const float* p) {
    return Vec3(p[0], p[1], p[2]);
}

std::string text(const Vec3& v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

// A setting outside its range is reported and replaced by its default.
void checkSetting(Log& log, const char* name, float& value, float fallback, float low, bool lowAllowed,
                  float high, const char* wanted) {
    const bool ok = std::isfinite(value) && (lowAllowed ? value >= low : value > low) && value <= high;
    if (ok)
        return;
    log.warning("Navigation: setting '{}' must be {}, got {}; using {}.", name, wanted, value, fallback);
    value = fallback;
}

NavigationSettings checked(NavigationSettings s, Log& log) {
    const NavigationSettings d;
    const float inf = std::numeric_limits<float>::infinity();
    checkSetting(log, "agentRadius", s.agentRadius, d.agentRadius, 0.0f, false, inf, "above zero and finite");
    checkSetting(log, "agentHeight", s.agentHeight, d.agentHeight, 0.0f, false, inf, "above zero and finite");
    checkSetting(log, "maxClimb", s.maxClimb, d.maxClimb, 0.0f, true, inf, "zero or above and finite");
    checkSetting(log, "maxSlope", s.maxSlope, d.maxSlope, 0.0f, true, 90.0f, "from 0 to 90 degrees");
    return s;
}

// The field defaults, standing in for values that cannot be used.
const NavMeshAgent& agentDefaults() {
    static const NavMeshAgent defaults;
    return defaults;
}

} // namespace

struct Navigation::Impl {
    // What the navigation keeps of each agent in the crowd, by crowd index.
    struct Slot {
        NavMeshAgent* agent = nullptr;
        dtCrowdAgentParams pushed{};
        Vec3 queried{0.0f}; // the destination last looked up, and what came of it
        bool hasQuery = false;
        bool reachable = false;
        Vec3 target{0.0f};    // the mesh point walked to
        bool arrived = false; // within the stopping distance: the move request is dropped
    };

    World* world;
    Log* log;
    NavigationSettings baked;
    std::unique_ptr<dtNavMesh, MeshFree> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryFree> query;
    std::unique_ptr<dtCrowd, CrowdFree> crowd;
    int capacity = 0;
    dtQueryFilter filter;
    std::vector<std::uint32_t> islands; // connected part of the mesh, by polygon index
    std::vector<Slot> slots;            // by crowd index
    std::vector<NavMeshAgent*> agents;  // every live agent; NavMeshAgent::listIndex_ is its place

    Impl(World& w, Log& l) : world(&w), log(&l) {}

    // Around an agent's foot point, and around a destination, where the mesh is looked for.
    Vec3 placementExtents() const {
        const float across = std::max(1.0f, 2.0f * baked.agentRadius);
        return Vec3(across, std::max(1.0f, baked.agentHeight), across);
    }

    bool nearest(const Vec3& p, const Vec3& extents, dtPolyRef& ref, Vec3& point) const {
        ref = 0;
        if (!query || !isFinite(p))
            return false;
        float found[3];
        if (dtStatusFailed(query->findNearestPoly(&p.x, &extents.x, &filter, &ref, found)) || !ref)
            return false;
        point = toVec(found);
        return true;
    }

    std::uint32_t islandOf(dtPolyRef ref) const {
        const unsigned index = mesh->decodePolyIdPoly(ref);
        return index < islands.size() ? islands[index] : ~0u;
    }

    std::string where(const NavMeshAgent& a) const {
        return fmt::format("NavMeshAgent on '{}'", a.gameObject().path());
    }

    void reportOffMesh(NavMeshAgent& a, const Vec3& p) {
        if (a.reported_.first(kOffMesh))
            log->warning("{}: position {} is not on the navigation mesh; it stays where it is.", where(a),
                         text(p));
    }

    // A field value the crowd cannot use is reported once (until fixed) and its default stands in.
    // key is the report's name ("field speed"), spelled out so that the check costs no string.
    float field(NavMeshAgent& a, const char* name, const char* key, float value, float fallback,
                bool zeroAllowed) {
        const bool ok = std::isfinite(value) && (zeroAllowed ? value >= 0.0f : value > 0.0f);
        if (ok) {
            a.reported_.clear(key);
            return value;
        }
        if (a.reported_.first(key))
            log->warning("{}: field '{}' must be {} and finite, got {}; using {}.", where(a), name,
                         zeroAllowed ? "zero or above" : "above zero", value, fallback);
        return fallback;
    }

    dtCrowdAgentParams paramsOf(NavMeshAgent& a, bool arrived) {
        const NavMeshAgent& d = agentDefaults();
        dtCrowdAgentParams p{};
        p.radius = field(a, "radius", "field radius", a.radius, d.radius, false);
        p.height = field(a, "height", "field height", a.height, d.height, false);
        p.maxAcceleration =
            field(a, "acceleration", "field acceleration", a.acceleration, d.acceleration, true);
        p.maxSpeed = field(a, "speed", "field speed", a.speed, d.speed, true);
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

    static bool sameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
        return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
               a.maxSpeed == b.maxSpeed;
    }

    void writePosition(NavMeshAgent& a, const Vec3& p) {
        Transform& t = a.transform();
        t.setPosition(p);
        a.writtenPosition_ = t.position();
    }

    // Holds the agent where it is: no move request, no velocity.
    void halt(int index) {
        crowd->resetMoveTarget(index);
        dtCrowdAgent* ag = crowd->getEditableAgent(index);
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
    }

    void unplace(NavMeshAgent& a) {
        if (a.crowdIndex_ < 0)
            return;
        if (crowd)
            crowd->removeAgent(a.crowdIndex_);
        slots[static_cast<std::size_t>(a.crowdIndex_)] = Slot{};
        a.crowdIndex_ = -1;
    }

    // A new crowd twice the size, with every placed agent carried over (positions, velocities and
    // move requests).
    bool grow() {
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
            const int index = next->addAgent(old->npos, &s.pushed);
            dtCrowdAgent* ag = next->getEditableAgent(index);
            dtVcopy(ag->vel, old->vel);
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

    // Puts the agent on the mesh point nearest to p (entering the crowd, or jumping there), writes
    // that point to its transform and takes up its destination again. False (reported) when there
    // is no mesh near p; the agent then leaves the crowd and its object stays where it is.
    bool place(NavMeshAgent& a, const Vec3& p) {
        dtPolyRef ref = 0;
        Vec3 point{0.0f};
        if (!crowd || !nearest(p, placementExtents(), ref, point)) {
            unplace(a);
            a.writtenPosition_ = p;
            reportOffMesh(a, p);
            return false;
        }
        a.reported_.clear(kOffMesh);
        if (a.crowdIndex_ < 0) {
            dtCrowdAgentParams params = paramsOf(a, false);
            int index = crowd->addAgent(&point.x, &params);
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
        ag->state = DT_CROWDAGENT_STATE_WALKING;
        crowd->resetMoveTarget(a.crowdIndex_);
        Slot& s = slots[static_cast<std::size_t>(a.crowdIndex_)];
        s.hasQuery = false;
        s.arrived = false;
        writePosition(a, point);
        if (a.hasPath_)
            request(a, a.destination_, true);
        return true;
    }

    bool unreachable(NavMeshAgent& a, const Vec3& destination) {
        if (a.crowdIndex_ >= 0)
            halt(a.crowdIndex_);
        a.hasPath_ = false;
        if (a.reported_.first(kUnreachable))
            log->warning("{}: destination {} cannot be reached; the agent stays where it is.", where(a),
                         text(destination));
        return false;
    }

    // Looks the destination up (unless it barely moved since the last look) and asks the crowd to
    // walk there when it is on the same connected part of the mesh as the agent.
    bool request(NavMeshAgent& a, const Vec3& destination, bool force) {
        a.destination_ = destination;
        if (!isFinite(destination))
            return unreachable(a, destination);
        const int index = a.crowdIndex_;
        Slot& s = slots[static_cast<std::size_t>(index)];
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
        s.reachable =
            at && nearest(destination, placementExtents(), ref, point) && islandOf(ref) == islandOf(at);
        if (!s.reachable)
            return unreachable(a, destination);
        a.reported_.clear(kUnreachable);
        a.hasPath_ = true;
        s.arrived = false;
        s.target = point;

        // A target that moved a little along the mesh drags the path's end with it; anything else
        // is a new path request, answered within the crowd's next updates.
        dtCrowdAgent* e = crowd->getEditableAgent(index);
        if (e->targetState == DT_CROWDAGENT_TARGET_VALID && !e->partial &&
            e->corridor.moveTargetPosition(&point.x, query.get(), &filter) &&
            e->corridor.getLastPoly() == ref && dtVdist2DSqr(e->corridor.getTarget(), &point.x) < 1e-6f) {
            e->targetRef = ref;
            dtVcopy(e->targetPos, e->corridor.getTarget());
            return true;
        }
        crowd->requestMoveTarget(index, ref, &point.x);
        return true;
    }

    // The distance left along the path: the crowd's next corners, then straight to the target.
    float remaining(const NavMeshAgent& a) const {
        if (!a.hasPath_ || a.crowdIndex_ < 0)
            return 0.0f;
        const Slot& s = slots[static_cast<std::size_t>(a.crowdIndex_)];
        const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex_);
        Vec3 from = toVec(ag->npos);
        if (s.arrived || ag->targetState == DT_CROWDAGENT_TARGET_NONE)
            return glm::distance(from, s.target);
        float d = 0.0f;
        for (int i = 0; i < ag->ncorners; ++i) {
            const Vec3 corner = toVec(&ag->cornerVerts[i * 3]);
            d += glm::distance(from, corner);
            from = corner;
        }
        if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
            d += glm::distance(from, s.target);
        return d;
    }

    void turn(NavMeshAgent& a, const Vec3& velocity, float dt) {
        if (!a.updateRotation)
            return;
        const float angular = field(a, "angularSpeed", "field angularSpeed", a.angularSpeed,
                                    agentDefaults().angularSpeed, true);
        if (velocity.x * velocity.x + velocity.z * velocity.z < 1e-6f || angular <= 0.0f)
            return;
        Transform& t = a.transform();
        const Quat rotation = t.rotation();
        const Vec3 forward = rotation * axes::forward;
        if (forward.x * forward.x + forward.z * forward.z < 1e-8f)
            return; // looking straight up or down: no heading to turn
        const float want = glm::degrees(std::atan2(velocity.x, velocity.z));
        const float have = glm::degrees(std::atan2(forward.x, forward.z));
        float delta = std::remainder(want - have, 360.0f);
        const float most = angular * dt;
        delta = std::clamp(delta, -most, most);
        if (delta != 0.0f)
            t.setRotation(glm::angleAxis(glm::radians(delta), axes::up) * rotation);
    }

    void dropMesh() {
        for (NavMeshAgent* a : agents) {
            unplace(*a);
            a->writtenPosition_ = Vec3(std::numeric_limits<float>::quiet_NaN());
        }
        crowd.reset();
        query.reset();
        mesh.reset();
        slots.clear();
        islands.clear();
        capacity = 0;
    }

    // Labels each polygon with its connected part of the mesh, so that whether a destination can be
    // reached is one comparison.
    void labelIslands() {
        const dtNavMesh& m = *mesh;
        const dtMeshTile* tile = m.getTile(0);
        const int count = tile && tile->header ? tile->header->polyCount : 0;
        islands.assign(static_cast<std::size_t>(count), ~0u);
        std::vector<int> stack;
        std::uint32_t next = 0;
        for (int start = 0; start < count; ++start) {
            if (islands[static_cast<std::size_t>(start)] != ~0u)
                continue;
            islands[static_cast<std::size_t>(start)] = next;
            stack.push_back(start);
            while (!stack.empty()) {
                const int i = stack.back();
                stack.pop_back();
                for (unsigned k = tile->polys[i].firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
                    const unsigned j = m.decodePolyIdPoly(tile->links[k].ref);
                    if (j < islands.size() && islands[j] == ~0u) {
                        islands[j] = next;
                        stack.push_back(static_cast<int>(j));
                    }
                }
            }
            ++next;
        }
    }

    bool build(const NavigationSettings& requested, bool quietWithoutGeometry);
};

bool Navigation::Impl::build(const NavigationSettings& requested, bool quietWithoutGeometry) {
    dropMesh();
    const NavigationSettings s = checked(requested, *log);
    baked = s;

    const StaticGeometry geometry = collectStaticGeometry(*world);
    if (geometry.empty()) {
        if (!quietWithoutGeometry)
            log->warning("Navigation: no static geometry to bake; there is no navigation mesh.");
        return false;
    }

    const std::vector<unsigned char> tile = bakeNavMeshData(geometry, s, *log);
    if (tile.empty())
        return false;
    // The mesh owns its data and frees it with dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
    if (!data)
        return false;
    std::copy(tile.begin(), tile.end(), data);
    const int size = static_cast<int>(tile.size());
    std::unique_ptr<dtNavMesh, MeshFree> nav(dtAllocNavMesh());
    if (!nav || dtStatusFailed(nav->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return false;
    }
    std::unique_ptr<dtNavMeshQuery, QueryFree> q(dtAllocNavMeshQuery());
    if (!q || dtStatusFailed(q->init(nav.get(), kQueryNodes)))
        return false;
    mesh = std::move(nav);
    query = std::move(q);
    labelIslands();

    int wanted = kInitialCrowd;
    while (wanted < static_cast<int>(agents.size()))
        wanted *= 2;
    crowd.reset(dtAllocCrowd());
    if (!crowd || !crowd->init(wanted, s.agentRadius, mesh.get())) {
        crowd.reset();
        log->warning("Navigation: no room for {} agents; they stay off the mesh.", wanted);
        return true; // the mesh still answers queries
    }
    capacity = wanted;
    slots.assign(static_cast<std::size_t>(wanted), Slot{});
    for (NavMeshAgent* a : agents)
        place(*a, a->transform().position());
    return true;
}

// ---- Navigation ----

Navigation::Navigation(World& world, Log& log) : impl_(std::make_unique<Impl>(world, log)) {}

Navigation::~Navigation() {
    for (NavMeshAgent* a : impl_->agents) {
        a->crowdIndex_ = -1;
        a->listIndex_ = -1;
    }
}

bool Navigation::bake() {
    return impl_->build(settings_, false);
}

bool Navigation::bake(const NavigationSettings& settings) {
    return impl_->build(settings, false);
}

bool Navigation::bakeLoadedScene(const NavigationSettings& settings) {
    return impl_->build(settings, true);
}

void Navigation::clear() {
    impl_->dropMesh();
}

bool Navigation::hasMesh() const {
    return impl_->mesh != nullptr;
}

std::optional<Vec3> Navigation::nearestPoint(const Vec3& p, float maxDistance) const {
    if (!std::isfinite(maxDistance) || maxDistance < 0.0f)
        return std::nullopt;
    dtPolyRef ref = 0;
    Vec3 point{0.0f};
    if (!impl_->nearest(p, Vec3(maxDistance), ref, point) || glm::distance(point, p) > maxDistance)
        return std::nullopt;
    return point;
}

NavPath Navigation::findPath(const Vec3& from, const Vec3& to) const {
    NavPath path;
    Impl& m = *impl_;
    const Vec3 extents = m.placementExtents();
    dtPolyRef start = 0, end = 0;
    Vec3 a{0.0f}, b{0.0f};
    if (!m.nearest(from, extents, start, a) || !m.nearest(to, extents, end, b))
        return path;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus status =
        m.query->findPath(start, end, &a.x, &b.x, &m.filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0)
        return path;
    path.complete = polys[count - 1] == end && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (polys[count - 1] != end) // walk to the reachable point nearest the end
        m.query->closestPointOnPoly(polys[count - 1], &b.x, &b.x, nullptr);
    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    m.query->findStraightPath(&a.x, &b.x, polys, count, corners, nullptr, nullptr, &cornerCount, kMaxCorners);
    path.corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(toVec(&corners[i * 3]));
    return path;
}

void Navigation::update(float dt) {
    Impl& m = *impl_;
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
        Impl::Slot& s = m.slots[static_cast<std::size_t>(a->crowdIndex_)];
        const dtCrowdAgentParams params = m.paramsOf(*a, s.arrived);
        if (!Impl::sameParams(params, s.pushed)) {
            s.pushed = params;
            m.crowd->updateAgentParameters(a->crowdIndex_, &params);
        }
    }
    if (!m.crowd)
        return;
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
            m.field(*a, "stoppingDistance", "field stoppingDistance", a->stoppingDistance, 0.0f, true);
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
    if (m.crowd)
        m.place(agent, agent.transform().position());
    else
        agent.writtenPosition_ = Vec3(std::numeric_limits<float>::quiet_NaN()); // placed by the bake
}

void Navigation::remove(NavMeshAgent& agent) {
    Impl& m = *impl_;
    if (agent.listIndex_ < 0)
        return;
    m.unplace(agent);
    const auto at = static_cast<std::size_t>(agent.listIndex_);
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
    s.hasQuery = false;
    s.arrived = false;
}

bool Navigation::isOnNavMesh(const NavMeshAgent& agent) const {
    const Impl& m = *impl_;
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
    return impl_->place(agent, position);
}

} // namespace lantern
