#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/ReportOnce.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

#include <vector>

namespace lantern {

// A UI button (on this object) that gives `cube` a texture drawn at random from `textures` on
// every click. The texture goes on the cube renderer's own material instance, so objects sharing
// its material keep theirs. The same texture may come twice in a row.
class ChangeTexture : public Component {
public:
    void onFirstFrame() override;

    // The texture drawn last, -1 before the first click.
    int textureIndex() const { return randomTextureIndex; }

    static void reflect(TypeBuilder<ChangeTexture>& t) {
        t.describe("A button that gives an object a random texture of a list on every click.");
        t.field("cube", &ChangeTexture::cube, "the object whose texture changes")
            .field("textures", &ChangeTexture::textures, "the candidates");
        t.state("cubeRenderer", &ChangeTexture::cubeRenderer,
                "the renderer of cube, taken on the first frame")
            .state("randomTextureIndex", &ChangeTexture::randomTextureIndex,
                   "index in textures of the texture chosen last; -1 before the first click");
    }

private:
    // The click handler.
    void ChangeCubeTexture();

    Ref<GameObject> cube;          // the object whose texture changes
    std::vector<Texture> textures; // the candidates
    Ref<Renderer> cubeRenderer;    // the renderer of cube
    int randomTextureIndex = -1;
    ScopedConnection clicked_;
    ReportOnce reported_;
};

} // namespace lantern
