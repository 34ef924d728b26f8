#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

#include <string>

namespace lantern {

// A spare battery lying in the world. Using it ("UseObject") adds BatteryAdd to the BatteryUI of
// the object named "Flashlight" when there is room, hides the pickup and shows "Battery +1" for
// 2 s; with five held it shows the max-batteries message (once at a time) and stays usable.
class BatteryPickup : public Component {
public:
    bool EnableMessageMax = true; // false while a message of this pickup is on screen
    bool Enabled = false;         // the last use found room
    float BatteryAdd = 0.01f;     // 0.01 is one battery
    AudioClip pickupSound;
    std::string MaxBatteryText = "You have Max Batteries";
    Color MaxBatteryTextColor = colors::white;
    bool PickupMessage = false; // kept for scenes; the message always shows
    std::string PickupTEXT = "Battery +1";
    Color PickupTextColor = colors::white;

    void onFirstFrame() override;
    void UseObject();
    // Shows PickupTEXT for 2 s.
    Routine BatteryMessage();
    // Shows MaxBatteryText for 3 s, fades it over 2 s, hides the label at 7 s.
    Routine MaxBatteries();

    static void reflect(TypeBuilder<BatteryPickup>& t) {
        t.describe("A spare battery lying in the world: using it adds a battery when one fits and shows a "
                   "message; with five held it says so.");
        using P = BatteryPickup;
        t.field("EnableMessageMax", &P::EnableMessageMax, "false while this pickup's message shows")
            .field("Enabled", &P::Enabled, "the last use found room")
            .field("BatteryAdd", &P::BatteryAdd, "added per pickup; 0.01 is one battery")
            .field("pickupSound", &P::pickupSound, "played on pickup")
            .field("MaxBatteryText", &P::MaxBatteryText, "the message with five held")
            .field("MaxBatteryTextColor", &P::MaxBatteryTextColor, "its colour, RGBA 0..1")
            .field("PickupMessage", &P::PickupMessage, "kept for scenes; the message always shows")
            .field("PickupTEXT", &P::PickupTEXT, "the pickup message")
            .field("PickupTextColor", &P::PickupTextColor, "its colour, RGBA 0..1")
            .operation("UseObject", &P::UseObject, "picks the battery up")
            .state("myTransform", &P::myTransform,
                   "its own object, taken at the first frame; the pickup sound plays there")
            .state("MessageLabel", &P::MessageLabel, "the message label, found by name when a message starts")
            .state("BatteryUIScript", &P::BatteryUIScript, "the flashlight, found by name on each use");
    }

private:
    Ref<GameObject> myTransform; // its own object, taken at the first frame
    Ref<GameObject> MessageLabel;
    Ref<GameObject> BatteryUIScript;
};

} // namespace lantern
