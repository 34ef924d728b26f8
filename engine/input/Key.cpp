/*
 * Converts between Key values, their names and gamepad button numbers. The names are put into
 * tables on first use: one indexed by key value for keyName, one sorted by normalised name for
 * keyFromName. Gamepad buttons are found by arithmetic instead, which relies on the enumeration
 * ending in equal blocks, first the one for any gamepad and then one per gamepad. unknownKey
 * builds the message for a text that keyFromName did not find.
 */
#include "engine/input/Key.h"

#include "engine/core/MessageText.h"
#include "engine/core/NearestName.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace lantern {

namespace {

// Names of the enumerators before the gamepad buttons, in declaration order.
// clang-format off
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::JoystickButton0)> basicNames = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6",
    "Alpha7", "Alpha8", "Alpha9", "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5",
    "Keypad6", "Keypad7", "Keypad8", "Keypad9", "KeypadEnter", "F1", "F2", "F3", "F4", "F5", "F6", "F7",
    "F8", "F9", "F10", "F11", "F12", "Escape", "Return", "Space", "Tab", "Backspace", "Delete", "Insert",
    "Home", "End", "PageUp", "PageDown", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "LeftShift",
    "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "Minus", "Equals", "Comma", "Period",
    "Slash", "Mouse0", "Mouse1", "Mouse2", "Mouse3", "Mouse4", "Mouse5", "Mouse6"};
// clang-format on

// Spot checks that the table follows the enumeration.
static_assert(basicNames[static_cast<std::size_t>(Key::Z)] == "Z");
static_assert(basicNames[static_cast<std::size_t>(Key::F12)] == "F12");
static_assert(basicNames[static_cast<std::size_t>(Key::RightArrow)] == "RightArrow");
static_assert(basicNames[static_cast<std::size_t>(Key::Slash)] == "Slash");
// The array's size comes from the enumeration, so a missing name would leave an empty last
// element, which this catches; a surplus name does not compile.
static_assert(basicNames.back() == "Mouse6");

constexpr std::size_t firstAnyPad = static_cast<std::size_t>(Key::JoystickButton0);
constexpr std::size_t firstPad = static_cast<std::size_t>(Key::Joystick1Button0);
// These two checks guard the block layout that buildTables, gamepadButton and anyGamepadButton
// compute with: no gaps between blocks and nothing after the last.
static_assert(firstPad == firstAnyPad + gamepadButtonCount);
static_assert(keyCount == firstPad + gamepadCount * gamepadButtonCount);

// Longest name is "Joystick8Button19"; a longer text cannot name a key.
constexpr std::size_t maxNameLength = 32;

// Lower-case and drop spaces; false when the text is too long to be a key name.
bool normalise(std::string_view text, std::array<char, maxNameLength>& out, std::size_t& length) {
    length = 0;
    for (char c : text) {
        // Spaces are skipped before the length test and do not count toward the limit. Other
        // separators are kept, so "Left Shift" matches LeftShift but "Left_Shift" does not.
        if (c == ' ')
            continue;
        if (length == out.size())
            return false;
        out[length++] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return true;
}

// Both members cover the same keys; the second is derived from the first, so a name is spelled in
// one place only.
struct KeyTables {
    std::array<std::string, keyCount> names;
    std::vector<std::pair<std::string, Key>> byNormalisedName; // sorted by name
};

KeyTables buildTables() {
    KeyTables t;
    for (std::size_t i = 0; i < basicNames.size(); ++i)
        t.names[i] = basicNames[i];
    for (int b = 0; b < gamepadButtonCount; ++b)
        t.names[firstAnyPad + static_cast<std::size_t>(b)] = fmt::format("JoystickButton{}", b);
    // Gamepads count from 1 and buttons from 0. With 20 buttons each, Joystick2Button3 lies at
    // firstPad + 1 * 20 + 3.
    for (int g = 1; g <= gamepadCount; ++g)
        for (int b = 0; b < gamepadButtonCount; ++b)
            t.names[firstPad + static_cast<std::size_t>((g - 1) * gamepadButtonCount + b)] =
                fmt::format("Joystick{}Button{}", g, b);

    t.byNormalisedName.reserve(keyCount);
    for (std::size_t i = 0; i < keyCount; ++i) {
        std::array<char, maxNameLength> buffer{};
        std::size_t length = 0;
        normalise(t.names[i], buffer, length);
        t.byNormalisedName.emplace_back(std::string(buffer.data(), length), static_cast<Key>(i));
    }
    // keyFromName searches by halving and depends on this order.
    std::sort(t.byNormalisedName.begin(), t.byNormalisedName.end());
    return t;
}

// The static is built once, on the first call, even with several threads. buildTables must not
// call keyName or keyFromName, which would re-enter this initialisation.
const KeyTables& tables() {
    static const KeyTables t = buildTables();
    return t;
}

} // namespace

// The view points into the static table, so it needs no copy to stay valid while the program runs.
// A value outside the enumeration gives an empty view.
std::string_view keyName(Key key) {
    auto index = static_cast<std::size_t>(key);
    return index < keyCount ? std::string_view(tables().names[index]) : std::string_view();
}

std::optional<Key> keyFromName(std::string_view name) {
    std::array<char, maxNameLength> buffer{};
    std::size_t length = 0;
    if (!normalise(name, buffer, length))
        return std::nullopt;
    std::string_view wanted(buffer.data(), length);
    const auto& sorted = tables().byNormalisedName;
    auto it = std::lower_bound(sorted.begin(), sorted.end(), wanted,
                               [](const auto& entry, std::string_view n) { return entry.first < n; });
    // lower_bound gives the first name not less than the wanted one, which for a misspelling is
    // merely a neighbour, so equality has to be tested. Empty text finds nothing, as no key has an
    // empty name.
    if (it == sorted.end() || it->first != wanted)
        return std::nullopt;
    return it->second;
}

// Gamepad 0 selects the block for any gamepad. Numbers out of range give Key::None.
Key gamepadButton(int gamepad, int button) {
    if (gamepad < 0 || gamepad > gamepadCount || button < 0 || button >= gamepadButtonCount)
        return Key::None;
    std::size_t base =
        gamepad == 0 ? firstAnyPad : firstPad + static_cast<std::size_t>((gamepad - 1) * gamepadButtonCount);
    return static_cast<Key>(base + static_cast<std::size_t>(button));
}

Key anyGamepadButton(Key key) {
    auto index = static_cast<std::size_t>(key);
    if (index < firstPad || index >= keyCount)
        return Key::None;
    // The remainder drops the gamepad number: with 20 buttons each, Joystick2Button3 has offset
    // 23, and 23 % 20 = 3 gives JoystickButton3. Keys before firstPad, the any-gamepad buttons
    // included, were turned away above.
    return static_cast<Key>(firstAnyPad + (index - firstPad) % gamepadButtonCount);
}

// Does not check whether the name is really unknown; call it after keyFromName has failed. The
// whole name list is rebuilt on each call to serve as candidates for the hint.
std::string unknownKey(std::string_view name) {
    std::vector<std::string> names;
    names.reserve(keyCount);
    for (std::size_t i = 0; i < keyCount; ++i)
        names.emplace_back(keyName(static_cast<Key>(i)));
    return fmt::format("unknown key '{}'{}", clipped(name), NearestName::hint(name, names));
}

} // namespace lantern
