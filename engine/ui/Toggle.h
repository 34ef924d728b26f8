#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"

namespace lantern {

// A UI on/off switch. Every change of isOn, by a click or by code, raises onValueChanged with the
// new state; setting the state it already has does not.
class Toggle : public Component {
public:
    bool isOn = false;
    bool interactable = true;
    EventHook<bool> onValueChanged;
    EventHook<> onClick; // every click that flips it (a click sound); changes by code do not run it

    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { isOn = on; }

    // A pointer pressed on it selects it (for key and gamepad navigation), as on a Button; a
    // click flips it while live and interactable.
    void onPointerDown(PointerEventData& event) override;
    void onPointerClick(PointerEventData& event) override;

    static void reflect(TypeBuilder<Toggle>& t) {
        t.describe("A UI on/off switch; onValueChanged runs on every change of isOn.");
        t.field("isOn", &Toggle::isOn, "on or off")
            .field("interactable", &Toggle::interactable, "false ignores clicks")
            .field("onValueChanged", &Toggle::onValueChanged, "runs with the new state on every change")
            .field("onClick", &Toggle::onClick, "runs on every click that flips it, before the change")
            .operation("SetIsOn", &Toggle::setIsOn, "switches it on or off");
    }
};

} // namespace lantern
