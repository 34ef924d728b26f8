// The demo sounds like a game: every button, toggle, dropdown and slider clicks, every clip a scene names has
// its file, and a scripted run through the scenes hears the interface, the keypad, the teleports and the
// door.

#include "tests/player/DemoScript.h"
#include "tests/support/DemoFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using lantern::test::component;
using lantern::test::kDemo;
using lantern::test::readJson;
using nlohmann::json;

// Every object of the scene by its path of names (the first of a path, as references take it).
void indexObjects(const json& objects, const std::string& at, std::map<std::string, const json*>& index) {
    for (const json& object : objects) {
        const std::string path = (at.empty() ? "" : at + "/") + object.value("name", "");
        index.emplace(path, &object);
        if (object.contains("children")) // the scene's own children, not a copy: the index keeps pointers
            indexObjects(object["children"], path, index);
    }
}

// Every string a scene's fields hold, anywhere in them: the clip names among them are the clips
// the scene names (a clip field, a list of clips, a record's clip).
void collectStrings(const json& value, std::set<std::string>& out) {
    if (value.is_string())
        out.insert(value.get<std::string>());
    else if (value.is_structured())
        for (const json& v : value)
            collectStrings(v, out);
}

// The clip of the AudioSource a hook entry plays, or "" when the entry plays none.
std::string clipPlayed(const json& entry, const std::map<std::string, const json*>& objects) {
    if (entry.value("component", "") != "AudioSource" || entry.value("operation", "") != "Play")
        return "";
    const auto it = objects.find(entry["target"].value("ref", ""));
    const json* source = it == objects.end() ? nullptr : component(*it->second, "AudioSource");
    return source && source->contains("fields") ? (*source)["fields"].value("clip", "") : "";
}

} // namespace

// The controls of the interface and the hook each clicks through: a slider on its press.
struct Control {
    const char* type;
    const char* hook;
};
constexpr Control kControls[] = {{"Button", "onClick"},
                                 {"Toggle", "onClick"},
                                 {"Dropdown", "onClick"},
                                 {"RichLabelDropdown", "onClick"},
                                 {"Slider", "onPress"}};

TEST(DemoSounds, EveryControlClicksOnceAndEveryClipNamedHasItsFile) {
    const json manifest = readJson(kDemo / "project.json");
    const json& clips = manifest["assets"]["clips"];
    std::set<std::string> named;
    int buttons = 0;
    int others = 0; // toggles, dropdowns and sliders
    for (const json& name : manifest["scenes"]) {
        const json scene = readJson(kDemo / "scenes" / (name.get<std::string>() + ".json"));
        std::map<std::string, const json*> objects;
        indexObjects(scene["objects"], "", objects);
        for (const auto& [path, object] : objects) {
            collectStrings(object->value("components", json::array()), named);
            for (const Control& control : kControls) {
                const json* found = component(*object, control.type);
                if (!found)
                    continue;
                SCOPED_TRACE(name.get<std::string>() + ": " + path);
                const json fields = found->value("fields", json::object());
                // A bar that only shows a value takes no presses and makes no sound.
                const bool pressable = fields.value("raycastTarget", true);
                ++(std::string(control.type) == "Button" ? buttons : others);
                // A keypad key beeps in place of the click.
                const std::string expected =
                    path.find("Keypad Panel/") != std::string::npos ? "keypad_beep" : "ui_click";
                int played = 0;
                for (const json& entry : fields.value(control.hook, json::array()))
                    if (const std::string clip = clipPlayed(entry, objects); !clip.empty()) {
                        EXPECT_EQ(clip, expected);
                        ++played;
                    }
                EXPECT_EQ(played, pressable ? 1 : 0);
            }
        }
    }
    EXPECT_GT(buttons, 60);
    EXPECT_EQ(others, 10); // 2 sliders, a toggle and 4 dropdowns; 3 health bars
    int heard = 0;
    for (const auto& [clip, entry] : clips.items()) {
        SCOPED_TRACE(clip);
        const std::string file = entry.is_string() ? entry.get<std::string>() : entry.value("file", "");
        EXPECT_TRUE(fs::is_regular_file(kDemo / "assets" / file)) << file;
        EXPECT_TRUE(named.contains(clip)) << "made, but named by no scene";
        heard += named.contains(clip) ? 1 : 0;
    }
    EXPECT_EQ(heard, 19);
}

TEST(DemoSounds, AScriptedRunHearsTheButtonsTheDoorTheKeypadAndTheTeleports) {
    lantern::test::TempFolder dir;
    const std::string text = lantern::test::playDemoScript(dir, "sounds.txt");
    // Lines holding `part`, of a frame from `first` to `last` when given (an audio line carries the
    // frame its sound started in; game times and camera positions are left to the scenes).
    const auto count = [&](const std::string& part, int first = -1, int last = -1) {
        int n = 0;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const int frame = std::stoi(line.substr(line.find(' ') + 1));
            if ((line + "\n").find(part) != std::string::npos &&
                (first < 0 || (frame >= first && frame <= std::max(first, last))))
                ++n;
        }
        return n;
    };
    const std::string camera4 = "\"player/Camera Rig/Camera Sway/Main Camera/";
    // In the settings panel: the Settings button; one click for the slider's press and none for
    // the three values it is dragged through; the toggle's two taps and the dropdown's four.
    const std::string menuClick = "audio ui_click at (0.0, 0.0, 0.0) volume 1.0 source \"UI Sound\"\n";
    EXPECT_EQ(count(menuClick, 1), 1);
    EXPECT_EQ(count(menuClick, 2, 6), 1);
    EXPECT_EQ(count(menuClick, 7, 10), 2);
    EXPECT_EQ(count(menuClick, 11, 18), 4);
    EXPECT_EQ(count("dump \"Canvas/Settings Panel/Volume\" Slider.value = 0.5\n", 20), 1);
    EXPECT_EQ(count("dump \"Canvas/Settings Panel/Quality\" Dropdown.value = 3\n", 20), 1);
    // The menu's two clicks, centred (no camera); Scene 1's three and one each from Scenes 2 and 3,
    // on the camera, where the listener is.
    EXPECT_EQ(count("audio ui_click at (0.0, 0.0, 0.0) volume 1.0 source \"UI Sound\"\n", 25), 1) << text;
    EXPECT_EQ(count("audio ui_click at (0.0, 0.0, 0.0) volume 1.0 source \"UI Sound\"\n", 30), 1);
    EXPECT_EQ(count("audio ui_click at (7.0, 1.6, 0.8) volume 1.0 source \"player/Main Camera/UI Sound\"\n",
                    92, 96),
              3);
    EXPECT_EQ(count("audio ui_click at ", 102, 108), 2);
    EXPECT_EQ(count(" volume 1.0 source \"Main Camera/UI Sound\"\n", 102, 108), 2);
    EXPECT_EQ(count("audio ui_click "), 15);
    // The cellar door creaks once as it is taken hold of, at the door, and swings.
    EXPECT_EQ(count("audio door_creak at (7.0, 1.05, 2.5) volume 1.0 source \"Items/Cellar Door\"\n", 43, 50),
              1);
    EXPECT_EQ(count("dump \"Items/Cellar Door\" rotation = ", 81), 1);
    EXPECT_EQ(count("dump \"Items/Cellar Door\" rotation = (0.0, 0.0, 0.0)"), 0);
    // Four keys and the wrong code; six keys, the right code and the vault door.
    EXPECT_EQ(count("audio keypad_beep at (0.0, 1.6, 13.0) volume 1.0 source " + camera4 + "Keypad Beep\"\n",
                    120, 123),
              4);
    EXPECT_EQ(
        count("audio code_wrong at (0.0, 1.6, 13.0) volume 1.0 source " + camera4 + "Code Wrong\"\n", 123),
        1);
    EXPECT_EQ(count("audio keypad_beep ", 130, 135), 6);
    EXPECT_EQ(
        count("audio code_right at (0.0, 1.0, 16.0) volume 1.0 source \"World/Vault/Open Door\"\n", 135), 1);
    EXPECT_EQ(count("audio door_creak at (0.0, 1.0, 16.0) volume 1.0 source World/Vault\n", 135), 1);
    EXPECT_EQ(count("audio code_"), 2);
    // One teleport sound for each move, where the player lands; none from the pad cooling down.
    EXPECT_EQ(count("audio teleport at (-6.0, 2.5, -16.0) volume 1.0 source \"player/Teleport Sound\"\n"), 1);
    EXPECT_EQ(count("audio teleport at (-20.0, 1.0, 20.0) volume 1.0 source \"player/Teleport Sound\"\n"), 1);
    EXPECT_EQ(count("audio teleport at (20.0, 1.0, 20.0) volume 1.0 source \"player/Teleport Sound\"\n"), 1);
    EXPECT_EQ(count("audio teleport "), 3);
    EXPECT_EQ(count("disabled or inactive source"), 0);
    EXPECT_EQ(count(" warning "), 0);
    EXPECT_EQ(count(" error "), 0);
}
