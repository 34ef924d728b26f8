#pragma once

#include "engine/core/Math.h"
#include "engine/core/ReportOnce.h"
#include "player/view/ShapeMesh.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace lantern {

class Camera;
class Engine;
class GameObject;

// Draws the 3D scene: every live camera that renders to the screen, lowest depth first, each
// clearing as its clear flags say and then drawing the live renderers its culling mask holds, and
// (fainter) the solid colliders that no renderer of their object draws, so that invisible walls
// and floors larger than their visible shape show.
class ScenePainter {
public:
    void draw(Engine& engine, SDL_Renderer* renderer, int width, int height);

private:
    struct Solid {
        std::vector<MeshFace> faces;
        Color color;
        int layer = 0;
    };
    std::vector<Solid> gather(Engine& engine);
    void addRenderer(GameObject& object, std::vector<Solid>& out);
    void addColliders(GameObject& object, std::vector<Solid>& out);
    void drawCamera(Engine& engine, const Camera& camera, const std::vector<Solid>& solids,
                    SDL_Renderer* renderer, int width, int height);

    ReportOnce reported_; // bad data met while drawing, by object path and field
};

} // namespace lantern
