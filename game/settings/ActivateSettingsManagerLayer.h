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
        t.describe(
            "Shows the settings screens: every object on the \"SettingsManager\" layer is set active.");
        t.operation("ActivateLayerObjects", &ActivateSettingsManagerLayer::ActivateLayerObjects,
                    "sets every object on the layer active");
    }
};

} // namespace lantern
