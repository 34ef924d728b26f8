/*
 * Turns the "input" value of a project manifest into a flat list of named entries and supplies the
 * built-in set. parseInputSettings walks the members and passes buttons to parseButtons and each
 * axes element to parseAxis; both append to the same InputSettings. EntryReader checks single
 * values for them and reports to the shared FileProblems. A bad value is reported and reading goes
 * on, so one pass can collect several problems. Merging by name with the defaults comes last, once
 * the project's own list is complete.
 */
#include "engine/input/InputSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>

namespace lantern {

namespace {

// Buttons answer within a frame: 1000 units/s reaches 1 in 1 ms.
constexpr float buttonRate = 1000.0f;
constexpr float stickDeadZone = 0.19f;
// The mouse and scroll factors serve both defaults() and entryFor, so a manifest entry that omits
// "sensitivity" behaves like the built-in one.
constexpr float mouseSensitivity = 0.1f;  // axis units per pixel
constexpr float scrollSensitivity = 1.0f; // axis units per scroll step

// What a problem is shown as: the value itself for scalars, the kind for the rest.
std::string shown(const Value& v) {
    if (v.isNumber() || v.isBool())
        return v.toText();
    return std::string(v.kindName());
}

// Reads one manifest entry; collects its messages with the entry's path in front.
class EntryReader {
public:
    // The suffix is printed after the field name, as in "input.axes[1].gravity (axis
    // 'Horizontal'): ...". The problems object is held by reference and must outlive the reader.
    EntryReader(std::string path, std::string suffix, FileProblems& problems)
        : path_(std::move(path)), suffix_(std::move(suffix)), problems_(problems) {}

    // About the value `at` (or, for a key, where it is).
    void error(TextPosition at, std::string_view field, std::string_view text) {
        // An empty field means the entry itself, so no dot is printed after the path.
        if (field.empty())
            problems_.error(at, fmt::format("{}{}: {}", path_, suffix_, text));
        else
            problems_.error(at, fmt::format("{}.{}{}: {}", path_, field, suffix_, text));
    }

    // An empty result has already been reported, so callers just skip it. The text "None" is a
    // valid name and yields Key::None, which is different from an empty result.
    std::optional<Key> key(std::string_view field, const Value& v) {
        if (!v.isString()) {
            error(v.position(), field, fmt::format("expected a key name, got {}", shown(v)));
            return std::nullopt;
        }
        auto key = keyFromName(v.asString());
        if (!key)
            error(v.position(), field, unknownKey(v.asString()));
        return key;
    }

    // Writes `out` only on success; the caller's default survives a bad value. The same holds for
    // integer and boolean below.
    void number(std::string_view field, const Value& v, float& out) {
        if (!v.isNumber()) {
            error(v.position(), field, fmt::format("expected a number >= 0, got {}", shown(v)));
            return;
        }
        double d = v.asNumber();
        // NaN would pass both comparisons, hence the isfinite test. The upper bound must be
        // checked before the cast, because converting a double beyond float's range is undefined:
        // 1e39 is finite as a double but is rejected here.
        if (!std::isfinite(d) || d < 0.0 || d > std::numeric_limits<float>::max()) {
            error(v.position(), field, fmt::format("expected a number >= 0, got {}", shown(v)));
            return;
        }
        out = static_cast<float>(d);
    }

    // Both bounds are inclusive. A number written with a fraction part of zero is accepted, so 2.0
    // gives 2 while 2.5 is an error.
    void integer(std::string_view field, const Value& v, int low, int high, int& out) {
        bool integral = v.isInt() || (v.isNumber() && std::isfinite(v.asNumber()) &&
                                      std::floor(v.asNumber()) == v.asNumber());
        // The range is tested on the double, before the cast to int, so a huge value is reported
        // rather than converted.
        if (!integral || v.asNumber() < low || v.asNumber() > high) {
            error(v.position(), field,
                  fmt::format("expected an integer {}..{}, got {}", low, high, shown(v)));
            return;
        }
        out = static_cast<int>(v.asNumber());
    }

    // Numbers and text are not converted; a value that is not a boolean is an error.
    void boolean(std::string_view field, const Value& v, bool& out) {
        if (!v.isBool()) {
            error(v.position(), field, fmt::format("expected true or false, got {}", shown(v)));
            return;
        }
        out = v.asBool();
    }

private:
    std::string path_;
    std::string suffix_;
    FileProblems& problems_;
};

// The match is exact, including letter case: "mousex" is not a source, although key names are
// looked up without regard to case.
std::optional<InputSource> sourceFromName(std::string_view name) {
    if (name == "keys")
        return InputSource::Keys;
    if (name == "mouseX")
        return InputSource::MouseX;
    if (name == "mouseY")
        return InputSource::MouseY;
    if (name == "mouseScroll")
        return InputSource::MouseScroll;
    if (name == "gamepadAxis")
        return InputSource::GamepadAxis;
    return std::nullopt;
}

// An entry of `source` with that source's defaults.
InputEntry entryFor(InputSource source, std::string name) {
    switch (source) {
    // Leaves the switch for the plain InputEntry below, whose member initialisers are the key
    // defaults. Snap therefore stays off, unlike in an entry made by keyAxis.
    case InputSource::Keys:
        break;
    case InputSource::MouseX:
    case InputSource::MouseY:
        return InputEntry::mouseInput(std::move(name), source, mouseSensitivity);
    case InputSource::MouseScroll:
        return InputEntry::mouseInput(std::move(name), source, scrollSensitivity);
    case InputSource::GamepadAxis:
        return InputEntry::gamepadAxisInput(std::move(name), 1);
    }
    InputEntry e;
    e.name = std::move(name);
    return e;
}

// Adds entries to `out` for each usable button. A button with a bad value is reported and adds
// nothing, so a later merge leaves the default entries of that name in place.
void parseButtons(const Value& buttons, InputSettings& out, FileProblems& problems) {
    if (!buttons.isObject()) {
        problems.error(buttons.position(),
                       fmt::format("input.buttons: expected an object, got {}", shown(buttons)));
        return;
    }
    for (const auto& [name, value] : buttons.asObject()) {
        EntryReader reader(fmt::format("input.buttons.{}", name), "", problems);
        if (name.empty()) {
            reader.error(value.keyPosition(), "", "a button needs a name");
            continue;
        }
        std::vector<Key> keys;
        // Counts the names written, while `keys` holds the usable ones. Comparing the two
        // separates an empty list (0 listed, 0 usable) from one with only bad names, such as
        // ["LeftShfit"] (1 listed, 0 usable).
        std::size_t listed = 0;
        if (value.isString()) {
            listed = 1;
            if (auto key = reader.key("", value))
                keys.push_back(*key);
        } else if (value.isArray()) {
            listed = value.asArray().size();
            // Bad names are reported one by one at their own positions, and the good ones in the
            // same list are still used.
            for (const auto& item : value.asArray())
                if (auto key = reader.key("", item))
                    keys.push_back(*key);
        } else {
            reader.error(value.position(), "",
                         fmt::format("expected a key name or a list of key names, got {}", shown(value)));
            continue;
        }
        // Keys listed but none usable: keep what the defaults say rather than unbind the button.
        if (listed > 0 && keys.empty())
            continue;
        // Only an empty list gets here without keys. The keyless entry still carries the name,
        // which is what makes replaceWith drop the default entries.
        if (keys.empty())
            out.entries.push_back(InputEntry::keyButton(name, Key::None));
        // An entry has room for two keys, so longer lists spread over several entries of the same
        // name. LeftShift, Mouse2, JoystickButton2 become (LeftShift, Mouse2) and
        // (JoystickButton2, None).
        for (std::size_t i = 0; i < keys.size(); i += 2)
            out.entries.push_back(
                InputEntry::keyButton(name, keys[i], i + 1 < keys.size() ? keys[i + 1] : Key::None));
    }
}

// Adds at most one entry. A missing or bad name or an unknown source drops the whole entry; a
// problem in another field costs only that field. The index in messages counts from 0.
void parseAxis(const Value& item, std::size_t index, InputSettings& out, FileProblems& problems) {
    std::string path = fmt::format("input.axes[{}]", index);
    if (!item.isObject()) {
        problems.error(item.position(), fmt::format("{}: expected an object, got {}", path, shown(item)));
        return;
    }
    // Name and source are looked up before the other fields: the reader's messages quote the name,
    // and the source decides the defaults.
    const Value* nameValue = item.find("name");
    if (!nameValue) {
        problems.error(item.position(), fmt::format("{}.name: missing; entry skipped", path));
        return;
    }
    if (!nameValue->isString() || nameValue->asString().empty()) {
        problems.error(nameValue->position(),
                       fmt::format("{}.name: expected a non-empty string, got {}; entry skipped", path,
                                   shown(*nameValue)));
        return;
    }
    const std::string& name = nameValue->asString();
    EntryReader reader(path, fmt::format(" (axis '{}')", name), problems);

    InputSource source = InputSource::Keys;
    // Only an absent source means keys. One that is present but wrong ends the entry instead of
    // falling back.
    if (const Value* s = item.find("source")) {
        std::optional<InputSource> parsed = s->isString() ? sourceFromName(s->asString()) : std::nullopt;
        if (!parsed) {
            reader.error(s->position(), "source",
                         fmt::format("unknown source {} (expected keys, mouseX, mouseY, mouseScroll or "
                                     "gamepadAxis); entry skipped",
                                     s->isString() ? fmt::format("'{}'", s->asString()) : shown(*s)));
            return;
        }
        source = *parsed;
    }

    // The defaults go in first and the loop writes over them. Calling entryFor after the loop
    // would lose what the manifest set, and this way "dead" may stand before "source" in the
    // object.
    InputEntry e = entryFor(source, name);
    for (const auto& [field, v] : item.asObject()) {
        if (field == "name" || field == "source")
            continue;
        // Fields are accepted whatever the source is, so "positive" on a mouse entry is stored
        // without an error.
        if (field == "positive" || field == "negative" || field == "altPositive" || field == "altNegative") {
            Key& target = field == "positive"      ? e.positive
                          : field == "negative"    ? e.negative
                          : field == "altPositive" ? e.altPositive
                                                   : e.altNegative;
            if (auto key = reader.key(field, v))
                target = *key;
        } else if (field == "gravity") {
            reader.number(field, v, e.gravity);
        } else if (field == "sensitivity") {
            reader.number(field, v, e.sensitivity);
        } else if (field == "dead") {
            reader.number(field, v, e.dead);
        } else if (field == "axis") {
            reader.integer(field, v, 1, gamepadAxisCount, e.axis);
        } else if (field == "gamepad") {
            reader.integer(field, v, 0, gamepadCount, e.gamepad);
        } else if (field == "snap") {
            reader.boolean(field, v, e.snap);
        } else if (field == "invert") {
            reader.boolean(field, v, e.invert);
        } else {
            reader.error(v.keyPosition(), field, "unknown field");
        }
    }
    // The entry is added even if some fields were bad, so it still replaces the defaults of its
    // name. Repeated names are not merged; each element adds its own entry.
    out.entries.push_back(std::move(e));
}

} // namespace

// With no negative keys set, the value runs between 0 and 1. The rate is set for both directions,
// so release is as quick as press.
InputEntry InputEntry::keyButton(std::string name, Key key, Key alt) {
    InputEntry e;
    e.name = std::move(name);
    e.positive = key;
    e.altPositive = alt;
    e.gravity = buttonRate;
    e.sensitivity = buttonRate;
    return e;
}

// The negative keys come before the positive ones, and since they share one type the compiler
// cannot catch a swap. Gravity and sensitivity stay at 3, so a full push from 0 to 1 takes about a
// third of a second.
InputEntry InputEntry::keyAxis(std::string name, Key negative, Key positive, Key altNegative,
                               Key altPositive) {
    InputEntry e;
    e.name = std::move(name);
    e.negative = negative;
    e.positive = positive;
    e.altNegative = altNegative;
    e.altPositive = altPositive;
    e.snap = true;
    return e;
}

InputEntry InputEntry::gamepadAxisInput(std::string name, int axis, int gamepad, bool invert) {
    InputEntry e;
    e.name = std::move(name);
    e.source = InputSource::GamepadAxis;
    e.axis = axis;
    e.gamepad = gamepad;
    // Replaces the initial 3, which is a rate for keys; for a stick it would act as a multiplier
    // and triple the value.
    e.sensitivity = 1.0f;
    e.dead = stickDeadZone;
    e.invert = invert;
    return e;
}

// The source is stored unchecked. With dead at 0, no movement is filtered out, however small.
InputEntry InputEntry::mouseInput(std::string name, InputSource source, float sensitivity) {
    InputEntry e;
    e.name = std::move(name);
    e.source = source;
    e.sensitivity = sensitivity;
    e.dead = 0.0f;
    return e;
}

InputSettings InputSettings::defaults() {
    using V = InputEntry;
    // A third key for a button needs a second entry of the same name, as with "Fire1". "Vertical"
    // and "LeftAnalogVertical" read the same gamepad axis, but only the first is inverted, so
    // their signs are opposite.
    InputSettings s;
    s.entries = {
        V::keyAxis("Horizontal", Key::A, Key::D, Key::LeftArrow, Key::RightArrow),
        V::gamepadAxisInput("Horizontal", 1),
        V::keyAxis("Vertical", Key::S, Key::W, Key::DownArrow, Key::UpArrow),
        // Sticks report down as positive; the inversion makes pushing up move forward.
        V::gamepadAxisInput("Vertical", 2, 0, true),
        V::mouseInput("Mouse X", InputSource::MouseX, mouseSensitivity),
        V::mouseInput("Mouse Y", InputSource::MouseY, mouseSensitivity),
        V::mouseInput("Mouse ScrollWheel", InputSource::MouseScroll, scrollSensitivity),
        V::keyButton("Fire1", Key::LeftControl, Key::Mouse0),
        V::keyButton("Fire1", Key::JoystickButton0),
        V::keyButton("Fire2", Key::LeftAlt, Key::Mouse1),
        V::keyButton("Fire2", Key::JoystickButton1),
        V::keyButton("Fire3", Key::LeftShift, Key::Mouse2),
        V::keyButton("Fire3", Key::JoystickButton2),
        V::keyButton("Jump", Key::Space, Key::JoystickButton3),
        V::keyButton("Submit", Key::Return, Key::KeypadEnter),
        V::keyButton("Submit", Key::JoystickButton0),
        V::keyButton("Cancel", Key::Escape, Key::JoystickButton1),
        // The flashlight switches on F by default, so using takes E.
        V::keyButton("Grab", Key::G, Key::Mouse0),
        V::keyButton("Grab", Key::JoystickButton5),
        V::keyButton("Throw", Key::Mouse1, Key::JoystickButton4),
        V::keyButton("Use", Key::E, Key::JoystickButton6),
        V::gamepadAxisInput("LeftAnalogHorizontal", 1),
        V::gamepadAxisInput("LeftAnalogVertical", 2),
        V::gamepadAxisInput("RightAnalogHorizontal", 4),
        V::gamepadAxisInput("RightAnalogVertical", 5),
    };
    return s;
}

void InputSettings::replaceWith(const InputSettings& other) {
    // Erasing must come before inserting, or the new entries would be removed too. Names are
    // dropped as a whole: a project with one key entry for "Horizontal" also loses the default
    // stick entry and has to list it again. Buttons and axes share these names.
    std::erase_if(entries, [&](const InputEntry& e) { return other.has(e.name); });
    entries.insert(entries.end(), other.entries.begin(), other.entries.end());
}

// Compares exactly, so a project's "fire3" does not replace "Fire3" but stands beside it.
bool InputSettings::has(std::string_view name) const {
    return std::any_of(entries.begin(), entries.end(), [&](const InputEntry& e) { return e.name == name; });
}

InputSettings parseInputSettings(const Value& input, FileProblems& problems) {
    // Null is the normal case of a project without input settings and is not reported; other
    // values that are not objects are.
    if (input.isNull())
        return InputSettings::defaults();
    if (!input.isObject()) {
        problems.error(
            input.position(),
            fmt::format("input: expected an object, got {}; using the default input settings", shown(input)));
        return InputSettings::defaults();
    }

    // Holds the manifest's entries alone, because replaceWith needs to know which names the
    // project uses. A button and an axis of the same name both stay in it.
    InputSettings project;
    // Stays true if the member is absent or not a boolean. It is only read after the loop, so its
    // place in the object does not matter.
    bool useDefaults = true;
    for (const auto& [field, v] : input.asObject()) {
        if (field == "buttons") {
            parseButtons(v, project, problems);
        } else if (field == "axes") {
            if (!v.isArray()) {
                problems.error(v.position(), fmt::format("input.axes: expected a list, got {}", shown(v)));
                continue;
            }
            for (std::size_t i = 0; i < v.asArray().size(); ++i)
                parseAxis(v.asArray()[i], i, project, problems);
        } else if (field == "useDefaults") {
            if (v.isBool())
                useDefaults = v.asBool();
            else
                problems.error(v.position(),
                               fmt::format("input.useDefaults: expected true or false, got {}", shown(v)));
        } else {
            problems.error(v.keyPosition(), fmt::format("input.{}: unknown field", field));
        }
    }

    // Without defaults the result may be an empty list, if the project defined nothing usable.
    if (!useDefaults)
        return project;
    InputSettings merged = InputSettings::defaults();
    merged.replaceWith(project);
    return merged;
}

} // namespace lantern
