#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Fixed keys that show and hide panels: E hides objectToActivateAndDeactivate,
// DoorUnlockActiveAndDeactive and BackpackInventoryDeactive; F shows objectToActivateAndDeactivate
// (after E, so both in one frame leave it shown); Tab shows BackpackInventoryActive. An empty
// field skips its step.
class UIKeyPress : public Component {
public:
    Ref<GameObject> objectToActivateAndDeactivate;
    Ref<GameObject> BackpackInventoryActive;
    Ref<GameObject> BackpackInventoryDeactive;
    Ref<GameObject> DoorUnlockActiveAndDeactive;

    void onFrame(float dt) override;

    static void reflect(TypeBuilder<UIKeyPress>& t) {
        t.describe("Fixed keys that show and hide panels: E hides, F shows, Tab opens the backpack.");
        t.field("objectToActivateAndDeactivate", &UIKeyPress::objectToActivateAndDeactivate,
                "hidden by E, shown by F")
            .field("BackpackInventoryActive", &UIKeyPress::BackpackInventoryActive, "shown by Tab")
            .field("BackpackInventoryDeactive", &UIKeyPress::BackpackInventoryDeactive, "hidden by E")
            .field("DoorUnlockActiveAndDeactive", &UIKeyPress::DoorUnlockActiveAndDeactive, "hidden by E");
    }
};

} // namespace lantern
