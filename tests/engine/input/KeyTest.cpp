/*
 * Checks the mapping between Key values and their names in both directions, and the lookups that
 * turn a gamepad and button number into a Key. The first test walks the whole range of keys, while
 * the tables pin chosen spellings, refusals and range ends. The tests share no state, so they can
 * run in any order.
 */
#include "engine/input/Key.h"

#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace lantern {
namespace {

TEST(KeyNames, EveryKeyRoundTripsThroughItsName) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < keyCount; ++i) {
        auto key = static_cast<Key>(i);
        std::string_view name = keyName(key);
        ASSERT_FALSE(name.empty()) << i;
        EXPECT_EQ(keyFromName(name), key) << name;
        EXPECT_TRUE(seen.emplace(name).second) << "duplicate name " << name;
    }
    // keyCount is one past the last key, so this is the first value out of range.
    EXPECT_EQ(keyName(static_cast<Key>(keyCount)), "");
}

TEST(KeyNames, SpellingsTable) {
    struct Case {
        std::string_view text;
        std::optional<Key> key;
    };
    // Case and spaces do not matter but other characters do: "left shift" matches while
    // "Left-Shift" does not. "None" is a real name and gives Key::None, unlike unknown text, which
    // gives nullopt.
    const Case cases[] = {
        {"Escape", Key::Escape},
        {"escape", Key::Escape},
        {"left shift", Key::LeftShift},
        {"space", Key::Space},
        {"joystick button 2", Key::JoystickButton2},
        {"Joystick1Button4", Key::Joystick1Button4},
        {"JOYSTICK 8 BUTTON 19", Key::Joystick8Button19},
        {"keypad enter", Key::KeypadEnter},
        {"Alpha0", Key::Alpha0},
        {"Mouse6", Key::Mouse6},
        {"F12", Key::F12},
        {"None", Key::None},
        {"", std::nullopt},
        {"Escap", std::nullopt},
        {"Mouse7", std::nullopt},
        {"JoystickButton20", std::nullopt},
        {"Joystick0Button1", std::nullopt},
        {"Joystick9Button0", std::nullopt},
        {"Left-Shift", std::nullopt},
        {"LeftShiftLeftShiftLeftShiftLeftShiftLeftShift", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyFromName(c.text), c.key) << "'" << c.text << "'";
}

TEST(KeyNames, GamepadButtonNumbering) {
    struct Case {
        int gamepad, button;
        Key key;
    };
    // Gamepad 0 means any gamepad, 1 to 8 a particular one, and buttons run from 0 to 19. Out of
    // range gives Key::None, so {1, 20} must not yield a key of gamepad 2.
    const Case cases[] = {
        {0, 2, Key::JoystickButton2},
        {1, 4, Key::Joystick1Button4},
        {8, 19, Key::Joystick8Button19},
        {3, 0, Key::Joystick3Button0},
        {9, 0, Key::None},
        {1, 20, Key::None},
        {-1, 0, Key::None},
        {0, -1, Key::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gamepadButton(c.gamepad, c.button), c.key) << c.gamepad << "/" << c.button;

    EXPECT_EQ(anyGamepadButton(Key::Joystick3Button7), Key::JoystickButton7);
    EXPECT_EQ(anyGamepadButton(Key::Joystick8Button19), Key::JoystickButton19);
    // JoystickButton7 is already the any-gamepad form, so the answer is None and not the key
    // itself.
    EXPECT_EQ(anyGamepadButton(Key::JoystickButton7), Key::None);
    EXPECT_EQ(anyGamepadButton(Key::A), Key::None);
}

} // namespace
} // namespace lantern
