#pragma once

// The navigation's private part, shared by the mesh and its queries (Navigation.cpp) and the
// agents' upkeep (internal/NavigationAgents.cpp). Included only by engine/navigation/*.cpp.

#include "engine/core/Math.h"
#include "engine/navigation/Navigation.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace lantern {

namespace navigation {

// The crowd's first size; it doubles whenever an agent finds it full.
constexpr int kInitialCrowd = 64;

struct MeshFree {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryFree {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdFree {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

inline Vec3 toVec(const float* p) {
    return Vec3(p[0], p[1], p[2]);
}

} // namespace navigation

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
    std::unique_ptr<dtNavMesh, navigation::MeshFree> mesh;
    std::unique_ptr<dtNavMeshQuery, navigation::QueryFree> query;
    std::unique_ptr<dtCrowd, navigation::CrowdFree> crowd;
    int capacity = 0;
    dtQueryFilter filter;
    std::vector<std::uint32_t> islands; // connected part of the mesh, by polygon index
    std::vector<Slot> slots;            // by crowd index
    std::vector<NavMeshAgent*> agents;  // every live agent; NavMeshAgent::listIndex_ is its place
    // The settings of the loaded scene's bake, until the mesh is first needed.
    std::optional<NavigationSettings> waitingBake;

    Impl(World& w, Log& l) : world(&w), log(&l) {}

    // ---- the mesh (Navigation.cpp) ----
    // Around an agent's foot point, and around a destination, where the mesh is looked for.
    Vec3 placementExtents() const;
    bool nearest(const Vec3& p, const Vec3& extents, dtPolyRef& ref, Vec3& point) const;
    std::uint32_t islandOf(dtPolyRef ref) const;
    void dropMesh();
    // Labels each polygon with its connected part of the mesh, so that whether a destination can be
    // reached is one comparison.
    void labelIslands();
    bool build(const NavigationSettings& requested, bool quietWithoutGeometry);
    // The loaded scene's bake, if it still waits.
    void bakeIfWaiting();

    // ---- the agents (NavigationAgents.cpp) ----
    void reportOffMesh(NavMeshAgent& a, const Vec3& p);
    // A field value the crowd cannot use is reported once (until fixed) and its default stands in.
    float field(NavMeshAgent& a, const char* name, float value, float fallback, bool zeroAllowed);
    dtCrowdAgentParams paramsOf(NavMeshAgent& a, bool arrived);
    static bool sameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b);
    void writePosition(NavMeshAgent& a, const Vec3& p);
    // Holds the agent where it is: no move request, no velocity.
    void halt(int index);
    void unplace(NavMeshAgent& a);
    // A new crowd twice the size, with every placed agent carried over (positions, velocities and
    // move requests).
    bool grow();
    // Puts the agent on the mesh point nearest to p (entering the crowd, or jumping there), writes
    // that point to its transform and takes up its destination again. False (reported) when there
    // is no mesh near p; the agent then leaves the crowd and its object stays where it is.
    bool place(NavMeshAgent& a, const Vec3& p);
    bool unreachable(NavMeshAgent& a, const Vec3& destination);
    // Looks the destination up (unless it barely moved since the last look) and asks the crowd to
    // walk there when it is on the same connected part of the mesh as the agent.
    bool request(NavMeshAgent& a, const Vec3& destination, bool force);
    // The distance left along the path: the crowd's next corners, then straight to the target.
    float remaining(const NavMeshAgent& a) const;
    void turn(NavMeshAgent& a, const Vec3& velocity, float dt);
};

} // namespace lantern
