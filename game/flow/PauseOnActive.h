#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Pauses game time while its object is shown: time scale 0 when enabled, 1 when disabled. It does
// not coordinate with the pause menu; hiding it resumes the game even if that menu is open.
class PauseOnActive : public Component {
public:
    static void reflect(TypeBuilder<PauseOnActive>& t) {
        t.describe("Stops game time while its object is shown (time scale 0) and restarts it when hidden.");
    }

    void onEnabled() override;
    void onDisabled() override;
};

} // namespace lantern
