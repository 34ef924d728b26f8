/*
 * Connects an options panel to the settings store, the screen, the mixer and the quality settings.
 * onCreated sets the toggle and adds the dropdown listeners; onFirstFrame then pushes stored
 * values into the slider and the dropdowns. The dropdown listeners only store an index, while
 * SetResolution and SetQuality do the applying. SetResolution depends on loadResolutions, because
 * its index points into the list captured there. References to controls are checked one by one, so
 * a missing one does not stop the rest.
 */
#include "game/settings/SettingsMenu.h"

#include "engine/app/QualitySettings.h"
#include "engine/app/Screen.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"

#include <fmt/format.h>

#include <string>

namespace lantern {

void SettingsMenu::onCreated() {
    // Only 1 counts as on: any other stored value (a 2 written by hand, say) leaves it off.
    const bool on = engine().store().getInt("togglestate", 0) == 1;
    if (present(fullScreenToggle.get() != nullptr, fullScreenToggle.assigned(), "fullScreenToggle"))
        fullScreenToggle->setIsOn(on);
    resolutionListener_ = storeOnChange(resolutionDropdown, resName, "resolutionDropdown");
    qualityListener_ = storeOnChange(qualityDropDown, prefName, "qualityDropDown");
}

// Gives back an empty connection when the dropdown is missing, so callers can assign the result
// unchecked. The listener keeps key as a view, so the text behind it must outlive the listener, as
// the static prefName and resName do.
ScopedConnection SettingsMenu::storeOnChange(const Ref<Dropdown>& dropdown, std::string_view key,
                                             const char* field) {
    if (!present(dropdown.get() != nullptr, dropdown.assigned(), field))
        return {};
    return dropdown->onValueChanged.addListener([this, dropdown, key](int) {
        // The dropdown's value at this point, not the one raised: a scene entry may have moved it.
        if (Dropdown* d = dropdown.get()) {
            engine().store().setInt(key, d->value);
            engine().store().save();
        }
    });
}

void SettingsMenu::onFirstFrame() {
    SettingsStore& store = engine().store();
    if (present(volSlider.get() != nullptr, volSlider.assigned(), "volSlider"))
        volSlider->setValue(store.getFloat("MVolume", 1.0f));
    // Runs whether or not the slider is there, so the mixer gets its volume either way.
    setMixerVolume();
    if (present(qualityDropDown.get() != nullptr, qualityDropDown.assigned(), "qualityDropDown"))
        qualityDropDown->setValue(store.getInt(prefName, 3));
    loadResolutions();
}

void SettingsMenu::loadResolutions() {
    const Screen& screen = engine().screen();
    // Filled before the dropdown is checked, so SetResolution has its list even when the dropdown
    // is missing.
    resolutions = screen.supportedModes();
    Dropdown* dropdown = resolutionDropdown.get();
    if (!present(dropdown != nullptr, resolutionDropdown.assigned(), "resolutionDropdown"))
        return;
    // Entries already in the dropdown would shift the new ones, and entry i would no longer stand
    // for resolutions[i].
    dropdown->clearOptions();
    std::vector<std::string> entries;
    entries.reserve(resolutions.size());
    // Stays 0, the first entry, when no listed mode equals the current one.
    int current = 0;
    for (std::size_t i = 0; i < resolutions.size(); ++i) {
        const ScreenMode& mode = resolutions[i];
        entries.push_back(fmt::format("{}x{} {}Hz", mode.width, mode.height, mode.refreshRate));
        // A list holding the current mode twice selects the later entry.
        if (mode == screen.currentMode())
            current = static_cast<int>(i);
    }
    dropdown->addOptions(entries);
    // A stored index wins over the current mode: with 2 stored and the current mode at 5, entry 2
    // is selected.
    dropdown->setValue(engine().store().getInt(resName, current));
    dropdown->refreshShownValue();
}

void SettingsMenu::SetResolution(int index) {
    // This also turns away every index that arrives before the first frame, while the list is
    // still empty.
    if (index < 0 || static_cast<std::size_t>(index) >= resolutions.size()) {
        log().warning("SettingsMenu on '{}': resolution index {} is outside the {} listed modes; the "
                      "screen mode stays.",
                      gameObject().path(), index, resolutions.size());
        return;
    }
    Screen& screen = engine().screen();
    const ScreenMode& mode = resolutions[static_cast<std::size_t>(index)];
    screen.setResolution(mode.width, mode.height, screen.fullScreen());
}

void SettingsMenu::ChangeScene() {
    engine().scenes().loadScene("Level1");
}

void SettingsMenu::ChangeVol(float volume) {
    engine().store().setFloat("MVolume", volume);
    setMixerVolume();
}

void SettingsMenu::setMixerVolume() {
    // Read back from the store: a refused value (NaN) leaves the mixer at the stored one.
    const float volume = engine().store().getFloat("MVolume", 0.0f);
    if (present(volMixer.get() != nullptr, volMixer.assigned(), "volMixer"))
        volMixer->setFloat("volume", volume);
}

void SettingsMenu::SetQuality(int index) {
    engine().quality().setLevel(index);
}

void SettingsMenu::SetFullscreen(bool fullScreen) {
    engine().screen().setFullScreen(fullScreen);
    // Written as exactly 1 or 0 to match the test for 1 in onCreated.
    engine().store().setInt("togglestate", fullScreen ? 1 : 0);
}

void SettingsMenu::onDestroyed() {
    // The dropdowns may outlive the panel; their listeners must not reach it afterwards.
    resolutionListener_ = {};
    qualityListener_ = {};
}

bool SettingsMenu::present(bool found, bool assigned, const char* field) {
    return referencePresent(*this, reported_, found, assigned, field, Outcome::NotDone,
                            "that control is skipped");
}

} // namespace lantern
