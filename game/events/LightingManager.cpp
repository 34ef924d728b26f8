#include "game/events/LightingManager.h"

#include "engine/render/Graphics.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <cmath>

namespace lantern {

namespace {

constexpr float kHoursPerDay = 24.0f;
// The sun's turn over the day, degrees: pitch t * 360 - 90 puts it below the horizon at 0 h,
// level at 6 h, overhead at 12 h and setting at 18 h; the yaw is fixed.
constexpr float kDegreesPerDay = 360.0f;
constexpr float kPitchAtMidnight = -90.0f;
constexpr float kSunYaw = 170.0f;

} // namespace

void LightingManager::onFrame(float dt) {
    if (!Preset)
        return;
    float hour = checkedTimeOfDay();
    // In the editor the designer's hour stands; in play one hour passes per second.
    if (gameObject().world().playing()) {
        hour = std::fmod(hour + dt, kHoursPerDay);
        if (hour < 0.0f) // a negative hour from the scene still lands in 0..24
            hour += kHoursPerDay;
        TimeOfDay = hour;
    }
    UpdateLighting(hour / kHoursPerDay);
}

void LightingManager::UpdateLighting(float timePercent) {
    RenderSettings& lighting = engine().graphics().renderSettings();
    lighting.ambientColor = colorAt(Preset->AmbientColor, timePercent, "Preset.AmbientColor");
    lighting.fogColor = colorAt(Preset->FogColor, timePercent, "Preset.FogColor");
    if (Light* sun = DirectionalLight.get()) {
        sun->color = colorAt(Preset->DirectionalColor, timePercent, "Preset.DirectionalColor");
        sun->transform().setLocalEulerAngles(
            Vec3(timePercent * kDegreesPerDay + kPitchAtMidnight, kSunYaw, 0.0f));
    }
}

Color LightingManager::colorAt(const Gradient& gradient, float t, std::string_view field) {
    Color color = gradient.evaluate(t);
    bool finite = true;
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(color[i])) {
            color[i] = 0.0f;
            finite = false;
        }
    if (finite)
        reported_.clear(field);
    else
        reportProblemOnce(*this, reported_, field, Outcome::Fallback,
                          "{} gives a non-finite colour at {}; its bad channels read as 0", field,
                          formatFloat(t));
    return color;
}

float LightingManager::checkedTimeOfDay() {
    if (std::isfinite(TimeOfDay))
        return TimeOfDay;
    reportProblem(*this, Outcome::Fallback, "TimeOfDay {} is not a finite hour; using 0",
                  formatFloat(TimeOfDay));
    TimeOfDay = 0.0f;
    return TimeOfDay;
}

void LightingManager::onValidate() {
    if (DirectionalLight)
        return;
    if (Light* sun = engine().graphics().renderSettings().sun.get()) {
        DirectionalLight = Ref<Light>(sun);
        return;
    }
    for (Light* light : gameObject().world().findObjectsOfType<Light>())
        if (light->lightType == LightType::Directional) {
            DirectionalLight = Ref<Light>(light);
            return;
        }
}

} // namespace lantern
