#include "engine/render/Renderer.h"

#include "engine/render/Graphics.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"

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

Bounds Renderer::localBounds() const {
    if (const auto* filter = gameObject().getComponent<MeshFilter>()) {
        const MeshPtr mesh = filter->meshData();
        if (!mesh->indices.empty())
            return mesh->bounds;
    }
    switch (shape) {
    case MeshShape::Box:
    case MeshShape::Sphere:
        break;
    case MeshShape::Capsule:
        return {Vec3(-0.5f, -1.0f, -0.5f), Vec3(0.5f, 1.0f, 0.5f)}; // height 2, radius 0.5, along Y
    }
    return {Vec3(-0.5f), Vec3(0.5f)};
}

Bounds Renderer::worldBounds() const {
    return transformBounds(localBounds(), transform().localToWorld());
}

void Renderer::onEnabled() {
    service<Graphics>().addRenderer(*this);
}

void Renderer::onDisabled() {
    service<Graphics>().removeRenderer(*this);
}

} // namespace lantern
