/*
 * Handles the use of a flashlight lying in the world: UseObject sets PickedFlashlight on the
 * FlashlightScript found through FlashLight, reveals the panel hidden at the first frame, hides
 * the pickup and can start a routine for the message.
 */
#include "game/equipment/FlashlightPickup.h"

#include "engine/scene/FieldProblem.h"
#include "engine/ui/Text.h"
#include "game/equipment/FlashlightScript.h"
#include "game/equipment/PickupMessages.h"

namespace lantern {

void FlashlightPickup::onFirstFrame() {
    myTransform = &gameObject();
    if (GameObject* panel = UIPanel.get())
        panel->setActive(false);
}

void FlashlightPickup::UseObject() {
    GameObject* flashlightObject = FlashLight.get();
    auto* flashlight = flashlightObject ? flashlightObject->getComponent<FlashlightScript>() : nullptr;
    if (GameObject* panel = UIPanel.get())
        panel->setActive(true);
    if (flashlight)
        flashlight->PickedFlashlight = true;
    else
        reportField(*this, Outcome::NotDone, "FlashLight", "has no FlashlightScript; nothing to pick up");
    pickups::hide(gameObject());
    pickups::playSound(*this, pickupSound);
    if (PickupMessage)
        startRoutine(FlashlightMessage(), "FlashlightMessage");
}

Routine FlashlightPickup::FlashlightMessage() {
    Ref<Text> text(pickups::findMessageLabel(*this, MessageLabel));
    if (!text)
        co_return;
    pickups::showMessage(*text, PickupTEXT, PickupTextColor);
    co_await waitSeconds(3.0f);
    if (text)
        text->crossFadeAlpha(0.0f, 2.0f);
    // The fade is over 5 s in and the label is disabled at 3 + 5 = 8 s. The label can be destroyed
    // during a wait, so the reference is tested again after each one.
    co_await waitSeconds(5.0f);
    if (text)
        text->setEnabled(false);
}

} // namespace lantern
