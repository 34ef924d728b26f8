#pragma once

#include "engine/core/Math.h"
#include "engine/core/ReportOnce.h"
#include "engine/render/Gradient.h"
#include "engine/render/Light.h"
#include "engine/scene/Component.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/TypeRegistry.h"
#include "game/events/LightingPreset.h"

#include <string_view>

namespace lantern {

// The day-night cycle: colours the scene's ambient light and fog, and the sun, from the preset's
// gradients, and turns the sun with the hour. In play one hour passes per second of game time
// (a day lasts 24 s); in the scene editor the hour stays where the designer set it, so the
// lighting of that hour shows.
class LightingManager : public Component {
public:
    static constexpr bool runsInEditMode = true;

    Ref<Light> DirectionalLight;      // the sun; without one only ambient and fog change
    DataAsset<LightingPreset> Preset; // the colour gradients; without one nothing happens
    float TimeOfDay = 0.0f;           // hours, 0..24

    void onFrame(float dt) override;
    // Tooling changed the fields: with no sun chosen, take the scene's designated sun, else the
    // first directional light of the scene.
    void onValidate() override;

    static void reflect(TypeBuilder<LightingManager>& t) {
        t.describe("The day-night cycle: ambient light, fog and the sun coloured from a preset's gradients "
                   "and turned with the hour; one hour per second of game time in play.");
        t.field("DirectionalLight", &LightingManager::DirectionalLight,
                "the sun; null: only ambient and fog change")
            .field("Preset", &LightingManager::Preset, "the colour gradients; null: nothing changes")
            .field("TimeOfDay", &LightingManager::TimeOfDay, "the hour, 0..24");
    }

private:
    // timePercent: the fraction of the day, 0..1.
    void UpdateLighting(float timePercent);
    // The gradient at t; a non-finite channel is reported once per field and reads as 0.
    Color colorAt(const Gradient& gradient, float t, std::string_view field);
    // TimeOfDay, with a non-finite value reported and replaced by 0.
    float checkedTimeOfDay();

    ReportOnce reported_;
};

} // namespace lantern
