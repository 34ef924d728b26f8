/*
 * Pointer clicks, the reflected Click operation and calls from code share click(), so one live and
 * interactable test covers them; presses repeat that test.
 */
#include "engine/ui/Button.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace lantern {

bool Button::click() {
    if (!live() || !interactable)
        return false;
    onClick.invoke();
    return true;
}

void Button::onPointerDown(PointerEventData& /*event*/) {
    if (live() && interactable)
        service<UiSystem>().setSelected(&gameObject());
}

void Button::onPointerClick(PointerEventData& /*event*/) {
    click();
}

} // namespace lantern
