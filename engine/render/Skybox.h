#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// A camera's own sky: drawn instead of the scene's when its camera clears to the skybox.
class Skybox : public Component {
public:
    static constexpr bool runsInEditMode = true;
    MaterialPtr material; // null: the scene's sky

    static void reflect(TypeBuilder<Skybox>& t) {
        t.describe("A camera's own sky, drawn instead of the scene's when the camera clears to the skybox.");
        t.field("material", &Skybox::material, "the sky's material; null: the scene's sky");
    }
};

} // namespace lantern
