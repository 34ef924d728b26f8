#pragma once

#include "engine/core/Math.h"
#include "engine/scene/NavigationSettings.h"

#include <memory>
#include <optional>
#include <vector>

namespace lantern {

class Log;
class NavMeshAgent;
class World;

// A path on the mesh: the corners to walk through, from the start's nearest point to the end's
// (or to the nearest reachable point when complete is false). Empty when either end is off the
// mesh.
struct NavPath {
    std::vector<Vec3> corners;
    bool complete = false;
};

// The navigation mesh of the loaded scenes and the agents walking on it, baked from the live solid
// colliders that have no Rigidbody (the static world): by the engine when a scene with agents (or
// with navigation settings of its own) has loaded, else when the mesh is first needed; code may
// bake again after building or moving level geometry. Agents register while they are live;
// update() moves them after the frame ticks, by the scaled frame time.
class Navigation {
public:
    Navigation(World& world, Log& log);
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // The project's settings, used by every bake that is not given its own.
    const NavigationSettings& settings() const { return settings_; }
    void setSettings(const NavigationSettings& settings) { settings_ = settings; }

    // Builds the mesh; returns whether one came out (no static geometry, or geometry with nowhere
    // to walk, leaves none, with a warning). Agents are placed on the new mesh.
    bool bake();
    bool bake(const NavigationSettings& settings);
    // The engine's bake when a scene has loaded: as bake(settings), except that a scene without any
    // static geometry (a menu) leaves no mesh without a warning. A scene whose file declares its
    // own settings, or that has live agents, is baked at once; any other waits until the mesh is
    // first needed (an agent becomes live, or one of the queries below is asked), so that a scene
    // where nothing walks is never baked.
    void bakeLoadedScene(const NavigationSettings& settings, bool declared);
    // Drops the mesh (and a bake still waiting); the agents wait off it for the next bake. The
    // engine does this before a scene change, so that the next scene's agents are not placed on
    // the old scene's mesh.
    void clear();
    // The queries bake first when a bake is waiting.
    bool hasMesh() const;

    // The nearest point of the mesh to p, searching maxDistance around it.
    std::optional<Vec3> nearestPoint(const Vec3& p, float maxDistance = 2.0f) const;
    NavPath findPath(const Vec3& from, const Vec3& to) const;

    // Moves every agent by dt seconds of game time (no movement at 0) and writes the new positions
    // (and rotations) to their transforms.
    void update(float dt);

    // Registration by the agents as they become live and stop being live.
    void add(NavMeshAgent& agent);
    void remove(NavMeshAgent& agent);

    struct Impl;

private:
    friend class NavMeshAgent;
    // The agents' own calls, answered here where the crowd is.
    bool setDestination(NavMeshAgent& agent, const Vec3& destination);
    void resetPath(NavMeshAgent& agent);
    bool isOnNavMesh(const NavMeshAgent& agent) const;
    Vec3 velocity(const NavMeshAgent& agent) const;
    float remainingDistance(const NavMeshAgent& agent) const;
    bool warp(NavMeshAgent& agent, const Vec3& position);

    std::unique_ptr<Impl> impl_;
    NavigationSettings settings_;
};

} // namespace lantern
