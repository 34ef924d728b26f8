#include "engine/render/Renderer.h"

#include "engine/render/Graphics.h"

namespace lantern {

MaterialPtr Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

MaterialPtr Renderer::material() {
    if (sharedMaterials.empty() || !sharedMaterials.front())
        return nullptr;
    // Compared with the copy made last, so that a material code put in slot 0 since gets its
    // own copy too, rather than being changed for every renderer sharing it.
    if (sharedMaterials.front() != instance_) {
        instance_ = sharedMaterials.front()->instance();
        sharedMaterials.front() = instance_;
    }
    return instance_;
}

void Renderer::onEnabled() {
    service<Graphics>().addRenderer(*this);
}

void Renderer::onDisabled() {
    service<Graphics>().removeRenderer(*this);
}

} // namespace lantern
