/*
 * Selects the button on press and fires its hook on click, testing live() and interactable anew
 * each time, so disabling it in between stops the click.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"

namespace lantern {

bool Button::click() {
    if (!live() || !interactable)
        return false;
    onClick.invoke();
    return true;
}

void Button::onPointerDown(PointerEventData& /*event*/) {
    if (live() && interactable)
        engine().ui().setSelected(&gameObject());
}

void Button::onPointerClick(PointerEventData& /*event*/) {
    click();
}

} // namespace lantern
