#include "engine/render/Renderer.h"

namespace lantern {

void Renderer::onEnabled() {}
void Renderer::onDisabled() {}

} // namespace lantern
