/*
 * Forwards a UI button's down and up events to the virtual input registry under Name, with isInUse
 * deciding whether a down presses or releases.
 */
#include "game/controls/vButtonOnOFF.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"

namespace lantern {

void vButtonOnOFF::SetDownState() {
    if (!hasName())
        return;
    VirtualInput& registry = engine().input().virtualInput();
    if (isInUse) {
        isInUse = false;
        registry.releaseButton(Name);
    } else {
        registry.pressButton(Name);
        isInUse = true;
    }
}

void vButtonOnOFF::SetUpState() {
    if (!hasName())
        return;
    engine().input().virtualInput().releaseButton(Name);
}

// Both handlers call this first, so with an empty Name neither the registry nor the latch changes.
bool vButtonOnOFF::hasName() {
    if (!Name.empty())
        return true;
    reportFieldOnce(*this, reported_, Outcome::NotDone, "Name",
                    "is empty; no virtual button is pressed or released");
    return false;
}

} // namespace lantern
