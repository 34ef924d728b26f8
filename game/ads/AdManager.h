#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Starts the advertising SDK on its first frame. Loads do not wait for it: the SDK queues them.
class AdManager : public Component {
public:
    static void reflect(TypeBuilder<AdManager>& t) {
        t.describe("Starts the advertising provider at its first frame.");
    }

    void onFirstFrame() override;
};

} // namespace lantern
