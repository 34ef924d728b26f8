/*
 * Plain data that ties one UI button to a keyboard key and a gamepad key, with the three fields
 * registered by name.
 */
#pragma once

#include "engine/core/Object.h"
#include "engine/input/Key.h"
#include "engine/input/KeyField.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace lantern {

// A button fired from a keyboard key or a gamepad button (UIButtonKeyPress).
struct ButtonKeyBinding {
    static constexpr const char* kRecordName = "ButtonKeyBinding";

    Ref<Button> button;
    // Both keys start as Key::None, so a new record is bound to no key until one is set.
    Key keyboardKey = Key::None;
    Key joystickKey = Key::None;

    static void reflect(RecordBuilder<ButtonKeyBinding>& r) {
        r.field("button", &ButtonKeyBinding::button, "the button clicked")
            .field("keyboardKey", &ButtonKeyBinding::keyboardKey, "key that clicks it")
            .field("joystickKey", &ButtonKeyBinding::joystickKey,
                   "gamepad key that clicks it when no keyboard key is set");
    }
};

} // namespace lantern
