#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Shows the settings screens: every object of the loaded scenes on the layer "SettingsManager",
// inactive ones included, gets its own active flag set. Nothing is deactivated; an object under
// an inactive parent becomes visible once its parent is.
class ActivateSettingsManagerLayer : public Component {
public:
    void ActivateLayerObjects();

    static void reflect(TypeBuilder<ActivateSettingsManagerLayer>& t) {
        t.operation("ActivateLayerObjects", &ActivateSettingsManagerLayer::ActivateLayerObjects);
    }
};

} // namespace lantern
