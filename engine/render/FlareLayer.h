#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Marks a camera whose renders draw lens flares. It has no behaviour of its own.
class FlareLayer : public Component {
public:
    static constexpr bool runsInEditMode = true;
    static void reflect(TypeBuilder<FlareLayer>& t) {
        t.describe("Marks a camera whose renders draw lens flares.");
    }
};

} // namespace lantern
