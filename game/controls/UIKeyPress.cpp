/*
 * Polls the keyboard every frame and turns key presses into showing or hiding the objects in its
 * fields. The key tests are independent ifs, so several can act in one frame.
 */
#include "game/controls/UIKeyPress.h"

#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/runtime/Engine.h"

namespace lantern {

namespace {
// A reference that gives null is skipped, so the caller needs no check of its own.
void setActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get())
        o->setActive(active);
}
} // namespace

void UIKeyPress::onFrame(float /*dt*/) {
    const Input& input = engine().input();
    // In this order: E then F in one frame leaves objectToActivateAndDeactivate shown.
    if (input.getKeyDown(Key::E))
        setActive(objectToActivateAndDeactivate, false);
    if (input.getKeyDown(Key::F))
        setActive(objectToActivateAndDeactivate, true);
    if (input.getKeyDown(Key::Tab))
        setActive(BackpackInventoryActive, true);
    if (input.getKeyDown(Key::E))
        setActive(DoorUnlockActiveAndDeactive, false);
    if (input.getKeyDown(Key::E))
        setActive(BackpackInventoryDeactive, false);
}

} // namespace lantern
