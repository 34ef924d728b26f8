#include "game/controls/UIButtonKeyPress.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace lantern {

void UIButtonKeyPress::onFrame(float /*dt*/) {
    pressedKeys.clear();
    const Input& input = engine().input();
    // By index: a click hook may reach back into this behaviour.
    for (std::size_t i = 0; i < buttonBindings.size(); ++i) {
        const ButtonKeyBinding binding = buttonBindings[i];
        Button* button = binding.button.get();
        if (!button || !button->gameObject().activeInHierarchy() || !button->interactable)
            continue;
        if (!used(binding.keyboardKey) && input.getKeyDown(binding.keyboardKey)) {
            activate(*button);
            pressedKeys.push_back(binding.keyboardKey);
            continue; // one activation per binding: its gamepad key is not looked at
        }
        if (!used(binding.joystickKey) && input.getKeyDown(binding.joystickKey)) {
            activate(*button);
            pressedKeys.push_back(binding.joystickKey);
        }
    }
}

bool UIButtonKeyPress::used(Key key) const {
    return std::find(pressedKeys.begin(), pressedKeys.end(), key) != pressedKeys.end();
}

void UIButtonKeyPress::activate(Button& button) {
    const Ref<GameObject> object(&button.gameObject());
    button.onClick.invoke();
    // The hook may have destroyed the button's object; then there is nothing to select.
    if (GameObject* o = object.get())
        engine().ui().setSelected(o);
}

} // namespace lantern
