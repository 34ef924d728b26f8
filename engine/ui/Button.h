#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"

namespace lantern {

// A clickable UI button. A click reaches the hook only while the button is live and
// interactable. A pointer pressed on it selects it (for key and gamepad navigation); released
// over it again, it clicks.
class Button : public Component {
public:
    bool interactable = true;
    EventHook<> onClick;

    // Returns whether the click was delivered.
    bool click();

    void onPointerDown(PointerEventData& event) override;
    void onPointerClick(PointerEventData& event) override;

    static void reflect(TypeBuilder<Button>& t) {
        t.describe("A clickable UI button: a press selects it, a release over it clicks, and a click runs "
                   "onClick while the button is live and interactable.");
        t.field("interactable", &Button::interactable, "false ignores presses and clicks")
            .field("onClick", &Button::onClick, "runs on every click")
            .operation("Click", &Button::press, "clicks the button as a pointer release over it would");
    }

private:
    void press() { click(); }
};

} // namespace lantern
