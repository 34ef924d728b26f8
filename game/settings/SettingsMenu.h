#pragma once

#include "engine/app/Screen.h"
#include "engine/app/ScreenModeField.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <string_view>
#include <vector>

namespace lantern {

// The classic options panel: master volume through a mixer, a quality dropdown, a resolution
// dropdown listing the screen's modes, a full-screen toggle and a way into "Level1". Set up in two
// stages: the dropdown listeners when created, the stored values on the first frame, so that
// loading a value into a dropdown also stores it back.
//
// Store keys: "togglestate" (int, 1 = full screen), "optionvalue" (quality dropdown index),
// "resolutionoption" (resolution dropdown index), "MVolume" (float, passed to the mixer as is).
// Only the dropdown changes save the store at once.
class SettingsMenu : public Component {
public:
    static constexpr std::string_view prefName = "optionvalue";
    static constexpr std::string_view resName = "resolutionoption";

    Ref<AudioMixer> volMixer; // its exposed "volume" is the master volume
    Ref<Slider> volSlider;
    Ref<Dropdown> qualityDropDown;    // entries are scene data
    Ref<Dropdown> resolutionDropdown; // filled on the first frame
    Ref<Toggle> fullScreenToggle;

    // Bound to the controls' hooks in the scene.
    // Switches to resolutions[index] (width and height), keeping the full-screen mode.
    void SetResolution(int index);
    void ChangeScene();
    // Stores the volume under "MVolume", then hands the stored value to the mixer.
    void ChangeVol(float volume);
    // Sets the engine's quality level; nothing is stored.
    void SetQuality(int index);
    void SetFullscreen(bool fullScreen);

    void onCreated() override;
    void onFirstFrame() override;
    void onDestroyed() override;

    // The screen's modes as captured on the first frame; dropdown entry i is resolutions[i].
    const std::vector<ScreenMode>& modes() const { return resolutions; }

    static void reflect(TypeBuilder<SettingsMenu>& t) {
        t.describe("The options panel: master volume, quality, resolution, full screen and a scene change, "
                   "each kept in the settings store.");
        t.field("volMixer", &SettingsMenu::volMixer, "the mixer whose \"volume\" is the master volume")
            .field("volSlider", &SettingsMenu::volSlider, "the volume slider")
            .field("qualityDropDown", &SettingsMenu::qualityDropDown, "the quality dropdown")
            .field("resolutionDropdown", &SettingsMenu::resolutionDropdown,
                   "filled with the screen's modes at the first frame")
            .field("fullScreenToggle", &SettingsMenu::fullScreenToggle, "the full-screen toggle")
            .operation("SetResolution", &SettingsMenu::SetResolution, "switches to the mode at that index")
            .operation("ChangeScene", &SettingsMenu::ChangeScene, "loads \"Level1\"")
            .operation("ChangeVol", &SettingsMenu::ChangeVol,
                       "stores and applies the master volume, decibels")
            .operation("SetQuality", &SettingsMenu::SetQuality, "sets the graphics quality level")
            .operation("SetFullscreen", &SettingsMenu::SetFullscreen,
                       "switches full screen on or off and stores it");
        t.state("prefName", &SettingsMenu::prefName,
                "class-wide constant: the store key of the quality choice")
            .state("resName", &SettingsMenu::resName,
                   "class-wide constant: the store key of the resolution choice")
            .state("resolutions", &SettingsMenu::resolutions,
                   "the screen's modes, taken on the first frame; dropdown entry i is mode i");
    }

private:
    // Every change of the dropdown's value is stored under key and saved.
    ScopedConnection storeOnChange(const Ref<Dropdown>& dropdown, std::string_view key, const char* field);
    void setMixerVolume();
    void loadResolutions();
    // Whether a field's reference is usable; logs a missing one once.
    bool present(bool found, bool assigned, const char* field);

    std::vector<ScreenMode> resolutions;
    ScopedConnection resolutionListener_;
    ScopedConnection qualityListener_;
    ReportOnce reported_;
};

} // namespace lantern
