#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lantern {

inline constexpr int gamepadCount = 8;        // gamepads that can be told apart, numbered 1..8
inline constexpr int gamepadButtonCount = 20; // buttons per gamepad, numbered 0..19

// One enumeration for keyboard keys, mouse buttons and gamepad buttons, so that a binding or a
// scene field can name any of them. None never reads as pressed.
// clang-format off
enum class Key : std::uint16_t {
    None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z, Alpha0, Alpha1,
    Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, Keypad0, Keypad1, Keypad2, Keypad3,
    Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, KeypadEnter, F1, F2, F3, F4, F5, F6, F7, F8, F9,
    F10, F11, F12, Escape, Return, Space, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow, LeftShift, RightShift, LeftControl, RightControl, LeftAlt,
    RightAlt, Minus, Equals, Comma, Period, Slash, Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
    // Gamepad buttons: JoystickButtonM is button M of any gamepad, JoystickNButtonM button M of gamepad N.
    JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4, JoystickButton5,
    JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9, JoystickButton10, JoystickButton11,
    JoystickButton12, JoystickButton13, JoystickButton14, JoystickButton15, JoystickButton16,
    JoystickButton17, JoystickButton18, JoystickButton19,
    Joystick1Button0, Joystick1Button1, Joystick1Button2, Joystick1Button3, Joystick1Button4,
    Joystick1Button5, Joystick1Button6, Joystick1Button7, Joystick1Button8, Joystick1Button9,
    Joystick1Button10, Joystick1Button11, Joystick1Button12, Joystick1Button13, Joystick1Button14,
    Joystick1Button15, Joystick1Button16, Joystick1Button17, Joystick1Button18, Joystick1Button19,
    Joystick2Button0, Joystick2Button1, Joystick2Button2, Joystick2Button3, Joystick2Button4,
    Joystick2Button5, Joystick2Button6, Joystick2Button7, Joystick2Button8, Joystick2Button9,
    Joystick2Button10, Joystick2Button11, Joystick2Button12, Joystick2Button13, Joystick2Button14,
    Joystick2Button15, Joystick2Button16, Joystick2Button17, Joystick2Button18, Joystick2Button19,
    Joystick3Button0, Joystick3Button1, Joystick3Button2, Joystick3Button3, Joystick3Button4,
    Joystick3Button5, Joystick3Button6, Joystick3Button7, Joystick3Button8, Joystick3Button9,
    Joystick3Button10, Joystick3Button11, Joystick3Button12, Joystick3Button13, Joystick3Button14,
    Joystick3Button15, Joystick3Button16, Joystick3Button17, Joystick3Button18, Joystick3Button19,
    Joystick4Button0, Joystick4Button1, Joystick4Button2, Joystick4Button3, Joystick4Button4,
    Joystick4Button5, Joystick4Button6, Joystick4Button7, Joystick4Button8, Joystick4Button9,
    Joystick4Button10, Joystick4Button11, Joystick4Button12, Joystick4Button13, Joystick4Button14,
    Joystick4Button15, Joystick4Button16, Joystick4Button17, Joystick4Button18, Joystick4Button19,
    Joystick5Button0, Joystick5Button1, Joystick5Button2, Joystick5Button3, Joystick5Button4,
    Joystick5Button5, Joystick5Button6, Joystick5Button7, Joystick5Button8, Joystick5Button9,
    Joystick5Button10, Joystick5Button11, Joystick5Button12, Joystick5Button13, Joystick5Button14,
    Joystick5Button15, Joystick5Button16, Joystick5Button17, Joystick5Button18, Joystick5Button19,
    Joystick6Button0, Joystick6Button1, Joystick6Button2, Joystick6Button3, Joystick6Button4,
    Joystick6Button5, Joystick6Button6, Joystick6Button7, Joystick6Button8, Joystick6Button9,
    Joystick6Button10, Joystick6Button11, Joystick6Button12, Joystick6Button13, Joystick6Button14,
    Joystick6Button15, Joystick6Button16, Joystick6Button17, Joystick6Button18, Joystick6Button19,
    Joystick7Button0, Joystick7Button1, Joystick7Button2, Joystick7Button3, Joystick7Button4,
    Joystick7Button5, Joystick7Button6, Joystick7Button7, Joystick7Button8, Joystick7Button9,
    Joystick7Button10, Joystick7Button11, Joystick7Button12, Joystick7Button13, Joystick7Button14,
    Joystick7Button15, Joystick7Button16, Joystick7Button17, Joystick7Button18, Joystick7Button19,
    Joystick8Button0, Joystick8Button1, Joystick8Button2, Joystick8Button3, Joystick8Button4,
    Joystick8Button5, Joystick8Button6, Joystick8Button7, Joystick8Button8, Joystick8Button9,
    Joystick8Button10, Joystick8Button11, Joystick8Button12, Joystick8Button13, Joystick8Button14,
    Joystick8Button15, Joystick8Button16, Joystick8Button17, Joystick8Button18, Joystick8Button19,
};
// clang-format on

// Number of enumerators; every value below it is a valid key.
inline constexpr std::size_t keyCount = static_cast<std::size_t>(Key::Joystick8Button19) + 1;

// The enumerator spelled as text ("Escape", "JoystickButton2", "Joystick1Button4"); "" for a value
// outside the enumeration.
std::string_view keyName(Key key);

// Reads a key name. Letter case and spaces are ignored, so "Escape", "escape", "left shift" and
// "joystick button 2" are all accepted.
std::optional<Key> keyFromName(std::string_view name);

// "unknown key 'Escpe'; did you mean 'Escape'?": the message for a name keyFromName refused.
std::string unknownKey(std::string_view name);

// Button `button` (0-based) of gamepad `gamepad` (1-based; 0 = any gamepad); None when either is
// out of range.
Key gamepadButton(int gamepad, int button);

// For a button of a numbered gamepad, the same button of "any gamepad"; None for every other key.
Key anyGamepadButton(Key key);

} // namespace lantern
