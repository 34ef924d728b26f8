#include "game/events/ShowUI.h"

#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/World.h"

namespace lantern {

namespace {

constexpr float kHintSeconds = 5.0f; // game time the hint stays up

} // namespace

void ShowUI::onFirstFrame() {
    if (GameObject* hint =
            requireReference(*this, reported_, uiObject, "uiObject", Outcome::NotDone, "no hint is shown"))
        hint->setActive(false);
}

void ShowUI::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player"))
        return;
    if (GameObject* hint = uiObject.get())
        hint->setActive(true);
    startRoutine(WaitForSec(), "WaitForSec");
}

Routine ShowUI::WaitForSec() {
    co_await waitSeconds(kHintSeconds);
    // A second routine still waiting ends with this behaviour when its object goes.
    if (GameObject* hint = uiObject.get())
        engine().world().destroy(*hint);
    engine().world().destroy(gameObject());
}

} // namespace lantern
