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
        t.field("interactable", &Button::interactable)
            .field("onClick", &Button::onClick)
            .operation("Click", &Button::press);
    }

private:
    void press() { click(); }
};

} // namespace lantern
