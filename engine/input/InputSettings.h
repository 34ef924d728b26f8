#pragma once

#include <string>
#include <vector>

#include "engine/core/Problem.h"
#include "engine/core/Value.h"
#include "engine/input/Key.h"

namespace lantern {

inline constexpr int gamepadAxisCount = 8; // axes per gamepad, numbered 1..8

// Where a virtual input takes its value from.
enum class InputSource {
    Keys,        // positive/negative keys: -1, 0 or 1, smoothed by gravity and sensitivity
    MouseX,      // horizontal mouse movement this frame, pixels x sensitivity
    MouseY,      // vertical mouse movement this frame, pixels x sensitivity (up is positive)
    MouseScroll, // scroll wheel movement this frame x sensitivity
    GamepadAxis, // a stick or trigger axis in -1..1 x sensitivity
};

// One entry of the input settings. Several entries may share a name: an axis then reads the
// entry value of largest magnitude, and a button is held while any entry's positive or
// alternative positive key is held (negative keys only push an axis down).
struct InputEntry {
    std::string name;
    Key positive = Key::None;
    Key negative = Key::None;
    Key altPositive = Key::None;
    Key altNegative = Key::None;
    InputSource source = InputSource::Keys;
    int axis = 1;    // gamepad axis 1..8 (GamepadAxis only)
    int gamepad = 0; // gamepad 1..8, or 0 for whichever gamepad pushes the axis furthest
    // Keys: units per second back to 0 while no key is held; 0 = at once.
    float gravity = 3.0f;
    // Keys: units per second toward the held direction; 0 = at once. Other sources: a multiplier.
    float sensitivity = 3.0f;
    // Values whose magnitude is at most this read 0. Keys: applied to the smoothed value; other
    // sources: to the device value before the multiplier.
    float dead = 0.001f;
    bool snap = false;   // keys: jump to 0 first when the held direction is opposite to the value
    bool invert = false; // negate the value

    // A button: `key` and `alt` held make it held (axis value 1, near-instant response).
    static InputEntry keyButton(std::string name, Key key, Key alt = Key::None);
    // A key axis going from `negative` to `positive`, with snap on (a direction change starts at 0).
    static InputEntry keyAxis(std::string name, Key negative, Key positive, Key altNegative = Key::None,
                              Key altPositive = Key::None);
    // Gamepad axis `axis` (1..8) of gamepad `gamepad` (0 = any), dead zone 0.19.
    static InputEntry gamepadAxisInput(std::string name, int axis, int gamepad = 0, bool invert = false);
    // Mouse movement or scroll; `source` must be MouseX, MouseY or MouseScroll.
    static InputEntry mouseInput(std::string name, InputSource source, float sensitivity);
};

// The project's virtual buttons and axes by name.
struct InputSettings {
    std::vector<InputEntry> entries;

    // A usable default set: "Horizontal", "Vertical" (keys and the left stick), "Mouse X",
    // "Mouse Y", "Mouse ScrollWheel", "Fire1", "Fire2", "Fire3", "Jump", "Submit", "Cancel",
    // "Grab", "Throw", "Use", and the stick axes "LeftAnalogHorizontal", "LeftAnalogVertical",
    // "RightAnalogHorizontal", "RightAnalogVertical".
    static InputSettings defaults();

    // Adds `other`'s entries; every entry here whose name `other` uses is dropped first, so a
    // project's "Fire3" replaces the default "Fire3" entirely.
    void replaceWith(const InputSettings& other);

    bool has(std::string_view name) const;
};

// Reads the "input" member of the project manifest:
//
//   "input": {
//     "buttons": { "Fire3": ["LeftShift", "Mouse2", "JoystickButton2"], "Use": ["F"] },
//     "axes": [
//       { "name": "Horizontal", "negative": "A", "positive": "D", "altNegative": "LeftArrow",
//         "altPositive": "RightArrow", "gravity": 3, "sensitivity": 3, "dead": 0.001, "snap": true },
//       { "name": "Horizontal", "source": "gamepadAxis", "axis": 1, "gamepad": 0, "dead": 0.19 },
//       { "name": "Mouse X", "source": "mouseX", "sensitivity": 0.1 }
//     ],
//     "useDefaults": true
//   }
//
// "buttons": name -> a key name or a list of key names; any of them held holds the button. An
//   empty list defines the button with no keys (it can still be pressed by a touch button or a
//   script), which unbinds a default button of that name.
// "axes": a list of entries. "name" is required. "source" is one of "keys" (the default),
//   "mouseX", "mouseY", "mouseScroll", "gamepadAxis". Keys are "positive", "negative",
//   "altPositive", "altNegative" (key names as in Key.h; letter case and spaces do not matter).
//   "axis" is 1..8 and "gamepad" 0..8 (0 = any). "gravity", "sensitivity" and "dead" are
//   numbers >= 0; "snap" and "invert" are booleans. Defaults by source:
//     keys: gravity 3, sensitivity 3, dead 0.001, snap false;
//     mouseX, mouseY: sensitivity 0.1, dead 0;   mouseScroll: sensitivity 1, dead 0;
//     gamepadAxis: axis 1, gamepad 0, sensitivity 1, dead 0.19.
// "useDefaults" (default true): the entries above are added to InputSettings::defaults(),
//   replacing the default entries of the same names; false uses the project's entries alone.
// Key names in both lists are the same text: "A".."Z", "Alpha0".."Alpha9", "Keypad0".."Keypad9",
//   "KeypadEnter", "F1".."F12", "Escape", "Return", "Space", "Tab", "Backspace", "Delete",
//   "Insert", "Home", "End", "PageUp", "PageDown", "UpArrow", "DownArrow", "LeftArrow",
//   "RightArrow", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt",
//   "RightAlt", "Minus", "Equals", "Comma", "Period", "Slash", "Mouse0".."Mouse6",
//   "JoystickButton0".."JoystickButton19" (any gamepad), "Joystick1Button0".."Joystick8Button19".
//
// Every problem is reported as an error naming the entry and field, for example
// "input.buttons.Fire3: unknown key 'LeftShfit'" or
// "input.axes[1].gravity (axis 'Horizontal'): expected a number >= 0, got string"; the bad key or
// field is left out (a field keeps its default), and an entry without a usable name or source is
// skipped. A missing or null `input` gives the defaults.
InputSettings parseInputSettings(const Value& input, FileProblems& problems);

} // namespace lantern
