#pragma once

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

#include <vector>

namespace lantern {

// Makes the camera on its object the only enabled camera while this behaviour is enabled, and
// switches back on the cameras it switched off when it is disabled, so enabling and disabling
// camera objects is enough to change views. Nested switches unwind when disabled in reverse
// order. Cameras on inactive objects count; only the cameras' own enabled flags are touched.
class CameraAutoDeactivateOthers : public Component {
public:
    static void reflect(TypeBuilder<CameraAutoDeactivateOthers>& t) {
        t.describe("Makes the camera on its object the only enabled one while enabled; the others come back "
                   "on when disabled.");
        t.state("previouslyActiveCameras", &CameraAutoDeactivateOthers::previouslyActiveCameras,
                "cameras the last enable switched off, in the order found; empty after the disable");
    }

    void onEnabled() override;
    void onDisabled() override;

private:
    // Switched off by the last enable, in the order found; held from an enable to its disable.
    std::vector<Ref<Camera>> previouslyActiveCameras;
};

} // namespace lantern
