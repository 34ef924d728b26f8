#pragma once

namespace lantern {

// How the walkable mesh is baked, in world units and degrees: the manifest's "navigation"
// member, which a scene file's own "navigation" member overrides for that scene.
struct NavigationSettings {
    float agentRadius = 0.5f; // the mesh keeps this far from walls
    float agentHeight = 2.0f; // clearance needed under a ceiling
    float maxClimb = 0.4f;    // highest step walked up
    float maxSlope = 45.0f;   // steepest walkable ground, degrees
};

} // namespace lantern
