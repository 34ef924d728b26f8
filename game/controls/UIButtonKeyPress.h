#pragma once

#include "engine/input/Key.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "game/controls/ButtonKeyBinding.h"

#include <vector>

namespace lantern {

// Fires buttons from bound keys: each binding's keyboard key, or else its gamepad key, clicks
// the button and selects it. Bindings are examined in list order and one key press fires at most
// one of them per frame: the first eligible one (button live in the hierarchy and interactable).
class UIButtonKeyPress : public Component {
public:
    std::vector<ButtonKeyBinding> buttonBindings;

    void onFrame(float dt) override;

    static void reflect(TypeBuilder<UIButtonKeyPress>& t) {
        t.describe("Clicks and selects buttons from bound keys: the first eligible binding per key press.");
        t.field("buttonBindings", &UIButtonKeyPress::buttonBindings, "the bindings, examined in order");
        t.state("pressedKeys", &UIButtonKeyPress::pressedKeys, "keys that fired a binding this frame");
    }

private:
    void activate(Button& button);
    bool used(Key key) const;

    // Keys that fired a binding this frame; a handful at most, so a list kept without duplicates.
    std::vector<Key> pressedKeys;
};

} // namespace lantern
