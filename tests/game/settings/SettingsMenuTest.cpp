/*
 * Drives the options panel through loading, use and destruction, with real controls wired to it
 * and a display of known modes. Loading the scene restores the full-screen toggle, while the
 * volume and the dropdowns are filled on the first frame, so most tests load, run one frame and
 * then look. Results are read from the controls, the mixer, the screen and the key-value store,
 * which outlives a scene load and so carries choices from one load to the next. Values meant to be
 * restored must therefore be stored before the load.
 */
#include "game/settings/SettingsMenu.h"
#include "engine/app/QualitySettings.h"
#include "engine/app/Screen.h"
#include "engine/audio/AudioMixer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lantern {
namespace {

// The middle mode is the fixture's current one, so in the default list the expected selection is
// index 1.
const ScreenMode kSmall{800, 600, 60};
const ScreenMode kMedium{1280, 720, 60};
const ScreenMode kLarge{1920, 1080, 60};

// The options panel of the menu scene, every control on an object of its own.
struct MenuScene {
    float sliderMax = 1.0f;

    // Only the number is captured, not the object: the scene list keeps the builder after the
    // MenuScene it came from is gone.
    SceneBuilder builder() const {
        return [max = sliderMax](World& w, Scene& s) {
            auto make = [&](const char* name) { return w.createObject(name, &s, nullptr, false); };
            auto* mixer = make("Mixer")->addComponent<AudioMixer>();
            // mixerVolume() reads the parameter under this same name.
            mixer->exposedParameters = {"volume"};
            auto* slider = make("Volume")->addComponent<Slider>();
            slider->maxValue = max;
            auto* quality = make("Quality")->addComponent<Dropdown>();
            // Six entries make the default index 3 and the later choice of 5 valid selections.
            quality->options = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
            auto* resolution = make("Resolution")->addComponent<Dropdown>();
            auto* toggle = make("FullScreen")->addComponent<Toggle>();
            auto* menu = make("Panel")->addComponent<SettingsMenu>();
            menu->volMixer = mixer;
            menu->volSlider = slider;
            menu->qualityDropDown = quality;
            menu->resolutionDropdown = resolution;
            menu->fullScreenToggle = toggle;
            return true;
        };
    }
};

bool emptyScene(World&, Scene&) {
    return true;
}

class SettingsMenuTest : public ::testing::Test {
protected:
    // The display is set before a scene loads, because the panel takes its list of modes from the
    // screen.
    SettingsMenuTest() {
        registerGameTypes(t.engine.types());
        t.engine.screen().setDisplay(kMedium, {kSmall, kMedium, kLarge});
    }

    // Loads the menu scene (creation runs) without running its first frame.
    void load(MenuScene scene = {}) {
        t.engine.scenes().setSceneList({{"Menu", scene.builder()}, {"Level1", emptyScene}});
        ASSERT_TRUE(t.engine.scenes().loadNow(0));
    }
    // Finds the control anew on each call, so it stays right after a reload. The object and its
    // component must exist, as neither pointer is checked.
    template <class T> T& control(const char* object) {
        return *t.world().findByPath(object)->getComponent<T>();
    }
    SettingsMenu& menu() { return control<SettingsMenu>("Panel"); }
    Dropdown& quality() { return control<Dropdown>("Quality"); }
    Dropdown& resolution() { return control<Dropdown>("Resolution"); }
    // An absent parameter reads as -1, which cannot be mistaken for the silent volume 0 that one
    // test expects.
    float mixerVolume() { return control<AudioMixer>("Mixer").getFloat("volume").value_or(-1.0f); }
    // Keeps "never stored" apart from a stored 0, which a plain read with a default would blur.
    std::optional<int> storedInt(const char* key) {
        return t.store.hasKey(key) ? std::optional<int>(t.store.getInt(key)) : std::nullopt;
    }

    test::TestEngine t;
};

// The listeners are in place before the values load, so loading the defaults stores them back;
// the mixer reads "MVolume" with its own default of 0, not the slider's 1.
TEST_F(SettingsMenuTest, FirstStartWithAnEmptyStore) {
    // A maximum below 1 shows that the slider's default is limited to its range: it ends at 0.8.
    load({.sliderMax = 0.8f});
    // Checked before the first frame, since the toggle is already set when the scene has been
    // created.
    EXPECT_FALSE(control<Toggle>("FullScreen").isOn);
    t.run(1);
    EXPECT_FLOAT_EQ(control<Slider>("Volume").value, 0.8f);
    EXPECT_FLOAT_EQ(mixerVolume(), 0.0f);
    EXPECT_EQ(quality().value, 3);
    EXPECT_EQ(storedInt("optionvalue"), 3);
    EXPECT_EQ(resolution().options,
              (std::vector<std::string>{"800x600 60Hz", "1280x720 60Hz", "1920x1080 60Hz"}));
    EXPECT_EQ(resolution().value, 1);
    EXPECT_EQ(resolution().caption(), "1280x720 60Hz");
    EXPECT_EQ(storedInt("resolutionoption"), 1);
    // Selecting entries changes nothing by itself: no hook is bound to SetQuality or SetResolution.
    EXPECT_EQ(t.engine.quality().level(), 3);
    EXPECT_EQ(t.engine.screen().width(), 1280);
    // Unlike the dropdown choices, the default volume and toggle state are not written back by
    // loading.
    EXPECT_FALSE(t.store.hasKey("MVolume"));
    EXPECT_FALSE(t.store.hasKey("togglestate"));
}

TEST_F(SettingsMenuTest, StoredValuesAreLoaded) {
    t.store.setInt("togglestate", 1);
    t.store.setFloat("MVolume", 0.3f);
    t.store.setInt("optionvalue", 1);
    // Index 2 differs from the current mode's index 1, so the stored choice is seen to win over
    // the display's mode.
    t.store.setInt("resolutionoption", 2);
    load();
    EXPECT_TRUE(control<Toggle>("FullScreen").isOn);
    t.run(1);
    EXPECT_FLOAT_EQ(control<Slider>("Volume").value, 0.3f);
    EXPECT_FLOAT_EQ(mixerVolume(), 0.3f);
    EXPECT_EQ(quality().value, 1);
    EXPECT_EQ(resolution().value, 2);
    EXPECT_EQ(resolution().caption(), "1920x1080 60Hz");
}

TEST_F(SettingsMenuTest, OnlyStoredOneTurnsTheToggleOn) {
    const std::optional<int> cases[] = {std::nullopt, 0, 1, 2, -1};
    for (const auto& stored : cases) {
        SCOPED_TRACE(stored ? std::to_string(*stored) : "absent");
        // The store is shared by the whole loop, so the previous case's value must go before the
        // "absent" rule or a new value is tried.
        t.store.deleteAll();
        if (stored)
            t.store.setInt("togglestate", *stored);
        load();
        // An empty optional compares unequal to 1, so the absent case expects the toggle off
        // without a branch of its own.
        EXPECT_EQ(control<Toggle>("FullScreen").isOn, stored == 1);
    }
}

TEST_F(SettingsMenuTest, CurrentModeSelectsItsLastEntryOrElseTheFirst) {
    const ScreenMode kMedium75{1280, 720, 75};
    struct Case {
        const char* what;
        std::vector<ScreenMode> modes;
        int selected;
    };
    // The current mode is 1280x720 at 60 Hz. In the first case it matches at indexes 1 and 3 and
    // the later one wins; at 75 Hz the size alone is no match, so the selection falls back to 0.
    const std::vector<Case> cases{
        {"listed twice", {kSmall, kMedium, kLarge, kMedium}, 3},
        {"not listed", {kSmall, kLarge}, 0},
        {"same size at another refresh rate", {kSmall, kMedium75, kLarge}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass stores its selection on loading, and a leftover choice would override the
        // match being tested in the next pass.
        t.store.deleteAll();
        t.engine.screen().setDisplay(kMedium, c.modes);
        load();
        t.run(1);
        EXPECT_EQ(resolution().value, c.selected);
        EXPECT_EQ(resolution().options.size(), c.modes.size());
        EXPECT_EQ(menu().modes(), c.modes);
    }
}

TEST_F(SettingsMenuTest, OperationsOfTheControls) {
    load();
    t.run(1);
    Screen& screen = t.engine.screen();

    // Leaves full screen first, to show that changing the resolution keeps the current window
    // mode.
    screen.setFullScreen(false);
    menu().SetResolution(2);
    EXPECT_EQ(screen.width(), 1920);
    EXPECT_EQ(screen.height(), 1080);
    EXPECT_FALSE(screen.fullScreen());

    // These are the indexes just outside the three modes, 0 to 2. Each must leave the size alone
    // and warn once, so the log is cleared per index.
    for (int bad : {-1, 3}) {
        t.log.clear();
        menu().SetResolution(bad);
        EXPECT_EQ(screen.width(), 1920);
        EXPECT_EQ(t.log.count(LogLevel::Warning), 1u) << bad;
    }

    // One call both switches the screen and stores the state as 1 or 0, the form the next load
    // reads back.
    menu().SetFullscreen(true);
    EXPECT_TRUE(screen.fullScreen());
    EXPECT_EQ(storedInt("togglestate"), 1);
    menu().SetFullscreen(false);
    EXPECT_FALSE(screen.fullScreen());
    EXPECT_EQ(storedInt("togglestate"), 0);

    menu().ChangeVol(0.4f);
    EXPECT_FLOAT_EQ(t.store.getFloat("MVolume"), 0.4f);
    EXPECT_FLOAT_EQ(mixerVolume(), 0.4f);

    menu().SetQuality(1);
    EXPECT_EQ(t.engine.quality().level(), 1);
    EXPECT_EQ(storedInt("optionvalue"), 3); // the dropdown's key is not the level's

    // Changing a dropdown's value runs the panel's listener, which stores the new index under that
    // dropdown's own key.
    quality().setValue(5);
    EXPECT_EQ(storedInt("optionvalue"), 5);
    resolution().setValue(0);
    EXPECT_EQ(storedInt("resolutionoption"), 0);

    // The new scene is active only after a frame has run, and it is the one at build index 1.
    menu().ChangeScene();
    t.run(1);
    EXPECT_EQ(t.engine.scenes().activeBuildIndex(), 1);
}

// The dropdowns can outlive the panel: their changes must no longer reach it.
TEST_F(SettingsMenuTest, DestroyedPanelStopsStoringDropdownChanges) {
    load();
    t.run(1);
    GameObject* panel = t.world().findByPath("Panel");
    // Destroys the panel at once, with no frame in between, so its listeners must be gone by the
    // next line. The stored 3 and 1 expected below date from the first frame.
    t.world().destroyNow(*panel);
    quality().setValue(0);
    resolution().setValue(2);
    EXPECT_EQ(storedInt("optionvalue"), 3);
    EXPECT_EQ(storedInt("resolutionoption"), 1);
}

TEST_F(SettingsMenuTest, MissingControlsAreReportedAndTheRestWorks) {
    // Builds a scene of its own in which only the quality dropdown is wired; its four entries make
    // the default index 3 the last valid one.
    t.engine.scenes().setSceneList(
        {{"Menu", [](World& w, Scene& s) {
              auto* quality = w.createObject("Quality", &s, nullptr, false)->addComponent<Dropdown>();
              quality->options = {"a", "b", "c", "d"};
              w.createObject("Panel", &s, nullptr, false)->addComponent<SettingsMenu>()->qualityDropDown =
                  quality;
              return true;
          }}});
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    // Two frames are run so that a report repeated on each frame would push the error count above
    // four.
    t.run(2);
    EXPECT_EQ(quality().value, 3);
    EXPECT_EQ(storedInt("optionvalue"), 3);
    EXPECT_EQ(t.log.count(LogLevel::Error), 4u); // mixer, slider, resolution dropdown, toggle
    EXPECT_TRUE(
        t.log.contains("SettingsMenu on 'Panel': field 'volMixer' is not set; that control is skipped."));
    // The modes are still captured, so SetResolution works without its dropdown.
    menu().SetResolution(0);
    // Index 0 is the 800x600 mode from the fixture's display.
    EXPECT_EQ(t.engine.screen().width(), 800);
}

} // namespace
} // namespace lantern
