#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Slider.h"

namespace lantern {

class Engine;

// Binds a slider to the engine's listener volume (0 silent .. 1 full) and keeps it under
// "GameVolume" (default 0.5). The store is not saved here; the value reaches disk at the next save.
class VolumeControl : public Component {
public:
    Ref<Slider> volumeSlider; // its range is scene data

    // Sets the listener volume to the stored one. Takes the engine, as nothing is global.
    static void LoadSavedVolume(Engine& engine);
    // Applies volume to the listener, then stores it.
    void SetVolume(float volume);

    // Shows the stored volume (clamped by the slider), applies the slider's value and follows it.
    void onFirstFrame() override;
    void onDestroyed() override;

    static void reflect(TypeBuilder<VolumeControl>& t) {
        t.describe("Binds a slider to the listener volume (0..1) and stores it.");
        t.field("volumeSlider", &VolumeControl::volumeSlider, "the slider")
            .operation("SetVolume", &VolumeControl::SetVolume, "applies and stores a volume, 0..1");
    }

private:
    ScopedConnection sliderListener_;
    ReportOnce reported_;
};

} // namespace lantern
