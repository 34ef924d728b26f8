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
        t.describe("The flashlight lying in the world: using it enables the flashlight, shows its panel, "
                   "hides the pickup and may show a message for 8 s.");
        using P = FlashlightPickup;
        t.field("FlashLight", &P::FlashLight, "the object carrying FlashlightScript")
            .field("UIPanel", &P::UIPanel, "the panel shown on pickup")
            .field("pickupSound", &P::pickupSound, "played on pickup")
            .field("removeOnUse", &P::removeOnUse, "kept for scenes; the pickup is only hidden")
            .field("PickupMessage", &P::PickupMessage, "true: shows PickupTEXT on pickup")
            .field("PickupTEXT", &P::PickupTEXT, "the pickup message")
            .field("PickupTextColor", &P::PickupTextColor, "the message's colour, RGBA 0..1")
            .operation("UseObject", &P::UseObject, "picks the flashlight up")
            .state("myTransform", &P::myTransform,
                   "its own object, taken at the first frame; the pickup sound plays there")
            .state("MessageLabel", &P::MessageLabel,
                   "the message label, found by name when a message starts");
    }

private:
    Ref<GameObject> myTransform; // its own object, taken at the first frame
    Ref<GameObject> MessageLabel;
};

} // namespace lantern
