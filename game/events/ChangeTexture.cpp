/*
 * Finds the cube's renderer and this object's button on the first frame, then answers clicks by
 * drawing an index and putting that texture on the renderer's material. The two lookups are
 * independent: when the renderer is missing the click is still connected, and the handler reports
 * the problem in place of changing anything. The handler checks list, renderer, material and drawn
 * entry in that order before it touches the material.
 */
#include "game/events/ChangeTexture.h"

#include "engine/core/Random.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/ui/Button.h"

namespace lantern {

void ChangeTexture::onFirstFrame() {
    if (GameObject* target =
            requireReference(*this, reported_, cube, "cube", Outcome::NotDone, "clicks change no texture")) {
        cubeRenderer = Ref<Renderer>(target->getComponent<Renderer>());
        if (!cubeRenderer.get())
            reportProblem(*this, Outcome::NotDone,
                          "the object '{}' of field 'cube' has no Renderer; clicks change no texture",
                          target->path());
    }
    auto* button = gameObject().getComponent<Button>();
    if (!button) {
        reportProblem(*this, Outcome::NotDone, "the object has no Button; there are no clicks to answer");
        return;
    }
    // The listener captures this, so it must not outlive the component; clicked_ holds the
    // connection for that reason.
    clicked_ = button->onClick.addListener([this] { ChangeCubeTexture(); });
}

void ChangeTexture::ChangeCubeTexture() {
    if (textures.empty()) {
        reportField(*this, Outcome::NotDone, "textures", "is empty; the texture is not changed");
        return;
    }
    Renderer* renderer = cubeRenderer.get();
    if (!renderer) {
        reportProblemOnce(*this, reported_, "renderer", Outcome::NotDone,
                          "the renderer of field 'cube' is missing or destroyed; the texture is not changed");
        return;
    }
    // Clearing the key once a renderer is found lets a later loss be reported again.
    reported_.clear("renderer");
    const MaterialPtr material = renderer->material();
    if (!material) {
        reportProblemOnce(*this, reported_, "material", Outcome::NotDone,
                          "the renderer of '{}' has no material; the texture is not changed",
                          renderer->gameObject().path());
        return;
    }
    reported_.clear("material");
    // The index is used unchecked below, so the upper bound must be exclusive: three textures give
    // 0, 1 or 2. It is stored before the entry is checked, so textureIndex() can name an empty
    // entry that changed nothing.
    randomTextureIndex = engine().random().range(0, static_cast<int>(textures.size()));
    const Texture& chosen = textures[static_cast<std::size_t>(randomTextureIndex)];
    if (chosen.empty()) {
        reportProblem(*this, Outcome::NotDone,
                      "entry {} of field 'textures' names no texture; the texture is not changed",
                      randomTextureIndex);
        return;
    }
    material->setMainTexture(chosen);
}

} // namespace lantern
