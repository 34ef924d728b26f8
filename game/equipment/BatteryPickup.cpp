/*
 * Handles the use of a battery lying in the world: UseObject finds the flashlight's BatteryUI and,
 * by its EnableBattery flag, either adds to the count or starts the refusal message. The messages
 * are routines that go on after the call returns; they share EnableMessageMax, cleared while one
 * shows and set again at its end.
 */
#include "game/equipment/BatteryPickup.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/equipment/BatteryUI.h"
#include "game/equipment/PickupMessages.h"

namespace lantern {

void BatteryPickup::onFirstFrame() {
    myTransform = &gameObject();
}

void BatteryPickup::UseObject() {
    BatteryUIScript = Ref<GameObject>(engine().world().find("Flashlight"));
    auto* batteries = BatteryUIScript ? BatteryUIScript->getComponent<BatteryUI>() : nullptr;
    if (!batteries) {
        reportProblem(*this, Outcome::NotDone,
                      "no active object 'Flashlight' with a BatteryUI; the battery stays");
        return;
    }
    if (batteries->EnableBattery) {
        Enabled = true;
        startRoutine(BatteryMessage(), "BatteryMessage");
        // No cap here: the count is cut back to five on the BatteryUI's next frame.
        batteries->Batteries += BatteryAdd;
        pickups::playSound(*this, pickupSound);
        pickups::hide(gameObject());
        return;
    }
    Enabled = false;
    if (EnableMessageMax)
        startRoutine(MaxBatteries(), "MaxBatteries");
}

Routine BatteryPickup::BatteryMessage() {
    Ref<Text> text(pickups::findMessageLabel(*this, MessageLabel));
    if (!text)
        co_return;
    EnableMessageMax = false;
    pickups::showMessage(*text, PickupTEXT, PickupTextColor);
    co_await waitSeconds(2.0f);
    // The label may be gone after the wait, so the reference is tested again.
    if (text)
        text->setEnabled(false);
    EnableMessageMax = true;
}

Routine BatteryPickup::MaxBatteries() {
    Ref<Text> text(pickups::findMessageLabel(*this, MessageLabel));
    if (!text)
        co_return;
    // Cleared only once a label is found; otherwise the early return would leave it false and
    // block later messages.
    EnableMessageMax = false;
    pickups::showMessage(*text, MaxBatteryText, MaxBatteryTextColor);
    co_await waitSeconds(3.0f);
    if (text)
        text->crossFadeAlpha(0.0f, 2.0f);
    // The 2 s fade begun at 3 s is over at 5 s, inside this wait.
    co_await waitSeconds(4.0f);
    if (text)
        text->setEnabled(false);
    EnableMessageMax = true;
}

} // namespace lantern
