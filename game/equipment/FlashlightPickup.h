#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

#include <string>

namespace lantern {

// The flashlight lying in the world. Using it ("UseObject") lets the flashlight switch, shows its
// panel, hides the pickup (renderer and collider off; the object stays active) and may show a
// message on the shared label "UI_MessageLabel" for 8 seconds of game time.
class FlashlightPickup : public Component {
public:
    Ref<GameObject> FlashLight; // carries FlashlightScript
    Ref<GameObject> UIPanel;    // hidden until the pickup
    AudioClip pickupSound;
    bool removeOnUse = true; // kept for scenes; the pickup is only ever hidden
    bool PickupMessage = false;
    std::string PickupTEXT = "You have picked up a Flashlight";
    Color PickupTextColor = colors::white;

    void onFirstFrame() override;
    void UseObject();
    // Shows PickupTEXT for 3 s, fades it over 2 s, hides the label at 8 s.
    Routine FlashlightMessage();

    static void reflect(TypeBuilder<FlashlightPickup>& t) {
        using P = FlashlightPickup;
        t.field("FlashLight", &P::FlashLight)
            .field("UIPanel", &P::UIPanel)
            .field("pickupSound", &P::pickupSound)
            .field("removeOnUse", &P::removeOnUse)
            .field("PickupMessage", &P::PickupMessage)
            .field("PickupTEXT", &P::PickupTEXT)
            .field("PickupTextColor", &P::PickupTextColor)
            .operation("UseObject", &P::UseObject);
    }

private:
    Ref<GameObject> MessageLabel;
};

} // namespace lantern
