/*
 * Each stay callback raises the prompt before testing for the key; the first frame and the exit
 * callback lower it. Scene references are resolved at the moment of use, so a missing one costs
 * only the action that needs it.
 */
#include "game/events/Teleport.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"

namespace lantern {

void Teleport::onFirstFrame() {
    showPrompt(false);
}

void Teleport::onTriggerStay(Collider& other) {
    showPrompt(true);
    // Only the frame the key went down counts: holding E does not teleport again.
    if (!other.gameObject().compareTag("Player") || !engine().input().getKeyDown(Key::E))
        return;
    // Both references are looked up before either is tested, so a single key press reports both
    // when both are missing.
    GameObject* moved =
        requireReference(*this, reported_, objToTP, "objToTP", Outcome::NotDone, "E teleports nothing");
    GameObject* target =
        requireReference(*this, reported_, tpLoc, "tpLoc", Outcome::NotDone, "E teleports nothing");
    if (!moved || !target)
        return;
    moved->transform().setPosition(target->transform().position());
    onTeleport.invoke();
}

void Teleport::onTriggerExit(Collider& /*other*/) {
    showPrompt(false);
}

void Teleport::showPrompt(bool shown) {
    if (GameObject* prompt =
            requireReference(*this, reported_, ui, "ui", Outcome::NotDone, "no prompt is shown"))
        prompt->setActive(shown);
}

} // namespace lantern
