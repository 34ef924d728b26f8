#include "game/controls/vButtonOnOFF.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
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

bool vButtonOnOFF::hasName() {
    if (!Name.empty())
        return true;
    if (reported_.first("Name"))
        log().warning(
            "vButtonOnOFF on '{}': field 'Name' is empty; no virtual button is pressed or released.",
            gameObject().path());
    return false;
}

} // namespace lantern
