/*
 * Checks how the `input` member of a project manifest becomes a list of input entries, and which
 * messages come out when parts of it are wrong. Each test writes JSON text, `json` turns it into a
 * `Value` tree, and `parse` runs `parseInputSettings` over that with a sink that gathers the
 * messages. Entries are then looked up by name, since one name can have several entries and a
 * button with more than two keys is spread over them. Good input must leave `errors` empty; bad
 * input must give exact messages while the readable parts and the defaults stay in force.
 */
#include "engine/input/InputSettings.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace lantern {
namespace {

// Test input written as JSON text, turned into the engine's data tree.
Value toValue(const nlohmann::json& j) {
    if (j.is_null())
        return Value();
    if (j.is_boolean())
        return Value(j.get<bool>());
    // This test has to come before is_number(), which is also true for integers: swapped, 3 would
    // reach the reader as a double. It covers nlohmann's unsigned numbers too, the kind it stores
    // a parsed 3 as.
    if (j.is_number_integer())
        return Value(j.get<std::int64_t>());
    if (j.is_number())
        return Value(j.get<double>());
    if (j.is_string())
        return Value(j.get<std::string>());
    if (j.is_array()) {
        Value::Array a;
        for (const auto& item : j)
            a.push_back(toValue(item));
        return Value(std::move(a));
    }
    // Only an object is left by now. nlohmann keeps object members sorted by key, so "axes" comes
    // before "buttons" whatever the order in the text.
    Value::Object o;
    for (const auto& [k, v] : j.items())
        o.emplace_back(k, toValue(v));
    return Value(std::move(o));
}

// Malformed text makes nlohmann throw, which fails the test instead of handing the reader an empty
// value.
Value json(std::string_view text) {
    return toValue(nlohmann::json::parse(text));
}

// Reads `input` as the manifest's member; `errors` gets each problem's text after the file's name.
// Every problem the reader reports is an error.
InputSettings parse(const Value& input, std::vector<std::string>& errors) {
    const ProblemSink collect = [&](const Problem& problem) {
        EXPECT_EQ(problem.severity, Problem::Severity::Error) << problem.text;
        // The same file name is given to FileProblems below. Cutting it off lets the expected
        // messages start at the member's path, such as "input.axes[0].name".
        const std::string prefix = "project.json: ";
        EXPECT_TRUE(problem.text.starts_with(prefix)) << problem.text;
        // Messages are appended in the order they are reported, and nothing clears the vector
        // first, so a caller that reuses it still has the earlier ones.
        errors.push_back(problem.text.substr(prefix.size()));
    };
    FileProblems problems("project.json", collect);
    return parseInputSettings(input, problems);
}

// The pointers lead into `s.entries`, so `s` has to outlive them and stay unchanged. A name
// without entries gives an empty list.
std::vector<const InputEntry*> named(const InputSettings& s, std::string_view name) {
    std::vector<const InputEntry*> out;
    for (const auto& e : s.entries)
        if (e.name == name)
            out.push_back(&e);
    return out;
}

// The positive keys of every entry of a button, in order.
std::vector<Key> buttonKeys(const InputSettings& s, std::string_view name) {
    std::vector<Key> keys;
    // An entry has two positive slots, and Key::None marks an unused one. Walking entry by entry
    // gives one flat list, so three keys such as those of "Fire3" compare the same however they
    // are split up.
    for (const InputEntry* e : named(s, name))
        for (Key k : {e->positive, e->altPositive})
            if (k != Key::None)
                keys.push_back(k);
    return keys;
}

TEST(InputSettingsDefaults, DefineTheNamesGameCodeReads) {
    InputSettings s = InputSettings::defaults();
    for (std::string_view name :
         {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Fire1", "Fire2", "Fire3",
          "Jump", "Submit", "Cancel", "Grab", "Throw", "Use", "LeftAnalogHorizontal", "LeftAnalogVertical",
          "RightAnalogHorizontal", "RightAnalogVertical"})
        EXPECT_TRUE(s.has(name)) << name;
    EXPECT_THAT(buttonKeys(s, "Fire3"),
                testing::ElementsAre(Key::LeftShift, Key::Mouse2, Key::JoystickButton2));
    EXPECT_THAT(buttonKeys(s, "Submit"),
                testing::ElementsAre(Key::Return, Key::KeypadEnter, Key::JoystickButton0));
    // The size is asserted first because indexing an empty vector is undefined.
    ASSERT_EQ(named(s, "RightAnalogVertical").size(), 1u);
    EXPECT_EQ(named(s, "RightAnalogVertical")[0]->axis, 5);
}

// A project's name takes the place of the whole default set under that name, not of single entries
// within it. Names the project does not mention keep their defaults.
TEST(InputSettingsParse, ManifestExampleReplacesDefaultsOfTheSameName) {
    std::vector<std::string> errors;
    InputSettings s = parse(json(R"({
        "buttons": { "Fire3": ["LeftShift", "Mouse2", "JoystickButton2", "Q"], "Use": "g" },
        "axes": [
          { "name": "Horizontal", "negative": "A", "positive": "D", "altNegative": "LeftArrow",
            "altPositive": "RightArrow", "gravity": 5, "sensitivity": 4, "dead": 0.001, "snap": true },
          { "name": "Horizontal", "source": "gamepadAxis", "axis": 3, "gamepad": 2, "dead": 0.25 },
          { "name": "Mouse X", "source": "mouseX", "sensitivity": 0.5 }
        ]
      })"),
                            errors);
    EXPECT_THAT(errors, testing::IsEmpty());
    EXPECT_THAT(buttonKeys(s, "Fire3"),
                testing::ElementsAre(Key::LeftShift, Key::Mouse2, Key::JoystickButton2, Key::Q));
    // A lone string works as a list of one key, and the lower-case "g" still finds Key::G.
    EXPECT_THAT(buttonKeys(s, "Use"), testing::ElementsAre(Key::G));
    EXPECT_TRUE(s.has("Jump")); // untouched defaults stay

    auto horizontal = named(s, "Horizontal");
    ASSERT_EQ(horizontal.size(), 2u); // the project's two, not the defaults' two as well
    EXPECT_EQ(horizontal[0]->gravity, 5.0f);
    EXPECT_EQ(horizontal[0]->sensitivity, 4.0f);
    EXPECT_TRUE(horizontal[0]->snap);
    EXPECT_EQ(horizontal[1]->source, InputSource::GamepadAxis);
    EXPECT_EQ(horizontal[1]->axis, 3);
    EXPECT_EQ(horizontal[1]->gamepad, 2);
    EXPECT_FLOAT_EQ(horizontal[1]->dead, 0.25f);
    EXPECT_FLOAT_EQ(horizontal[1]->sensitivity, 1.0f); // the gamepad default, not the keys' 3

    auto mouseX = named(s, "Mouse X");
    ASSERT_EQ(mouseX.size(), 1u);
    EXPECT_FLOAT_EQ(mouseX[0]->sensitivity, 0.5f);
}

TEST(InputSettingsParse, UseDefaultsFalseKeepsOnlyTheProject) {
    std::vector<std::string> errors;
    InputSettings s = parse(json(R"({ "buttons": { "Jump": [] }, "useDefaults": false })"), errors);
    EXPECT_THAT(errors, testing::IsEmpty());
    ASSERT_EQ(s.entries.size(), 1u);
    EXPECT_EQ(s.entries[0].name, "Jump"); // defined, bound to no key
    EXPECT_EQ(s.entries[0].positive, Key::None);

    // A null value counts as no settings given, so as many entries come back as the defaults have.
    EXPECT_EQ(parse(Value(), errors).entries.size(), InputSettings::defaults().entries.size());
}

// Each row has one fault and must give exactly one message; ElementsAre fails on an extra one as
// well. The path names the axis once its name is known, and only the index when the name itself is
// missing or empty.
TEST(InputSettingsParse, ErrorsNameTheEntryAndField) {
    struct Case {
        std::string_view input;
        std::string_view error;
    };
    // A wrong number is quoted by value and other wrong kinds by type: 9 gives "got 9", while
    // "fast" gives "got string".
    const Case cases[] = {
        {R"({"buttons": {"Fire3": ["LeftShfit"]}})",
         "input.buttons.Fire3: unknown key 'LeftShfit'; did you mean 'LeftShift'?"},
        {R"({"buttons": {"Fire3": 3}})",
         "input.buttons.Fire3: expected a key name or a list of key names, got 3"},
        {R"({"buttons": {"Fire3": ["Q", 7]}})", "input.buttons.Fire3: expected a key name, got 7"},
        {R"({"buttons": ["Fire3"]})", "input.buttons: expected an object, got array"},
        {R"({"axes": {}})", "input.axes: expected a list, got object"},
        {R"({"axes": [{"name": "Steer", "positive": "Dd"}]})",
         "input.axes[0].positive (axis 'Steer'): unknown key 'Dd'; did you mean 'D'?"},
        {R"({"axes": [{"name": "Steer", "gravity": "fast"}]})",
         "input.axes[0].gravity (axis 'Steer'): expected a number >= 0, got string"},
        {R"({"axes": [{"name": "Steer", "sensitivity": -1}]})",
         "input.axes[0].sensitivity (axis 'Steer'): expected a number >= 0, got -1"},
        {R"({"axes": [{"name": "Steer", "snap": 1}]})",
         "input.axes[0].snap (axis 'Steer'): expected true or false, got 1"},
        {R"({"axes": [{"name": "Steer", "source": "gamepadAxis", "axis": 9}]})",
         "input.axes[0].axis (axis 'Steer'): expected an integer 1..8, got 9"},
        {R"({"axes": [{"name": "Steer", "source": "gamepadAxis", "gamepad": 1.5}]})",
         "input.axes[0].gamepad (axis 'Steer'): expected an integer 0..8, got 1.5"},
        {R"({"axes": [{"name": "Steer", "grav": 3}]})", "input.axes[0].grav (axis 'Steer'): unknown field"},
        {R"({"axes": [{"name": "Steer", "source": "stick"}]})",
         "input.axes[0].source (axis 'Steer'): unknown source 'stick' (expected keys, mouseX, mouseY, "
         "mouseScroll or gamepadAxis); entry skipped"},
        {R"({"axes": [1]})", "input.axes[0]: expected an object, got 1"},
        {R"({"axes": [{"positive": "D"}]})", "input.axes[0].name: missing; entry skipped"},
        {R"({"axes": [{"name": ""}]})",
         "input.axes[0].name: expected a non-empty string, got string; entry skipped"},
        {R"({"useDefaults": "yes"})", "input.useDefaults: expected true or false, got string"},
        {R"({"button": {}})", "input.button: unknown field"},
        {R"([])", "input: expected an object, got array; using the default input settings"},
    };
    // A fresh vector per row keeps one row's message out of the next, and the input is printed to
    // tell which row failed.
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        parse(json(c.input), errors);
        EXPECT_THAT(errors, testing::ElementsAre(std::string(c.error))) << c.input;
    }
}

TEST(InputSettingsParse, BadPartsAreLeftOutAndTheRestKept) {
    std::vector<std::string> errors;
    InputSettings s = parse(json(R"({
        "buttons": { "Fire3": ["LeftShfit"], "Use": ["Nope", "U"] },
        "axes": [
          { "name": "Steer", "negative": "Left Arrow", "positive": "Dd", "gravity": "x", "sensitivity": 7 },
          { "name": "Broken", "source": "stick" }
        ]
      })"),
                            errors);
    // The five are "LeftShfit", "Nope", "Dd", the text given as gravity, and the source "stick".
    EXPECT_EQ(errors.size(), 5u);
    // Every key of Fire3 was bad: the default binding survives rather than the button going dead.
    EXPECT_THAT(buttonKeys(s, "Fire3"),
                testing::ElementsAre(Key::LeftShift, Key::Mouse2, Key::JoystickButton2));
    // One good key is enough to replace the default: "Nope" is dropped and U alone remains.
    EXPECT_THAT(buttonKeys(s, "Use"), testing::ElementsAre(Key::U));
    auto steer = named(s, "Steer");
    ASSERT_EQ(steer.size(), 1u);
    // "Left Arrow", written with a space, is accepted as LeftArrow and is not among the five
    // errors.
    EXPECT_EQ(steer[0]->negative, Key::LeftArrow);
    // A bad field costs only itself: the key stays unset and gravity keeps its default, while the
    // sensitivity of 7 from the same entry still applies.
    EXPECT_EQ(steer[0]->positive, Key::None);
    EXPECT_EQ(steer[0]->gravity, 3.0f); // default
    EXPECT_EQ(steer[0]->sensitivity, 7.0f);
    // An unknown source is different: it drops the whole entry, so the name is never defined.
    EXPECT_FALSE(s.has("Broken"));
}

} // namespace
} // namespace lantern
