/*
 * Keeps a slider, the engine's listener volume and the stored "GameVolume" in step. On the first
 * frame the slider takes the stored value and its resulting value goes through SetVolume, as does
 * each later change. LoadSavedVolume needs no slider.
 */
#include "game/settings/VolumeControl.h"

#include "engine/audio/Audio.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "engine/store/SettingsStore.h"

namespace lantern {

namespace {
// Shared by both readers of "GameVolume", so they agree while nothing is stored.
constexpr float kDefaultVolume = 0.5f;
}

void VolumeControl::LoadSavedVolume(Engine& engine) {
    engine.audio().setListenerVolume(engine.store().getFloat("GameVolume", kDefaultVolume));
}

void VolumeControl::SetVolume(float volume) {
    engine().audio().setListenerVolume(volume);
    engine().store().setFloat("GameVolume", volume);
}

void VolumeControl::onFirstFrame() {
    Slider* slider = requireReference(*this, reported_, volumeSlider, "volumeSlider", Outcome::NotDone,
                                      "the volume is not shown");
    if (!slider)
        return;
    slider->setValue(engine().store().getFloat("GameVolume", kDefaultVolume));
    // The slider's value, not the stored one: a stored value out of its range is applied clamped.
    SetVolume(slider->value);
    // Added after the value is loaded, so that loading does not also run SetVolume through this
    // listener.
    sliderListener_ = slider->onValueChanged.addListener([this](float v) { SetVolume(v); });
}

void VolumeControl::onDestroyed() {
    sliderListener_ = {};
}

} // namespace lantern
