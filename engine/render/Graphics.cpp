#include "engine/render/Graphics.h"

#include "engine/scene/Scene.h"

namespace lantern {

Graphics::Graphics(World& world, Log& log) : world_(&world), log_(&log) {}

void Graphics::applySceneLighting(const Scene& /*scene*/) {
    settings_ = RenderSettings{};
}

void Graphics::renderFrame() {}

} // namespace lantern
