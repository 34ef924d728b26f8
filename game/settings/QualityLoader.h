#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Applies the graphics level chosen in GraphicsSettingsUI ("GraphicsQuality", default 2: high)
// when its scene starts.
class QualityLoader : public Component {
public:
    // The store key of the chosen level, and the level before any choice.
    static constexpr const char* kStoreKey = "GraphicsQuality";
    static constexpr int kDefaultLevel = 2;

    void onCreated() override;

    static void reflect(TypeBuilder<QualityLoader>& t) {
        t.describe("Applies the stored graphics level when its scene starts.");
    }
};

} // namespace lantern
