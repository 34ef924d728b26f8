#include "engine/ui/Toggle.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace lantern {

void Toggle::setIsOn(bool on) {
    if (on == isOn)
        return;
    isOn = on;
    onValueChanged.invoke(isOn);
}

void Toggle::onPointerDown(PointerEventData& /*event*/) {
    // Selected on press, as a button is, so key and gamepad navigation continue from it.
    if (live() && interactable)
        service<UiSystem>().setSelected(&gameObject());
}

void Toggle::onPointerClick(PointerEventData& /*event*/) {
    if (!live() || !interactable)
        return;
    onClick.invoke();
    setIsOn(!isOn);
}

} // namespace lantern
