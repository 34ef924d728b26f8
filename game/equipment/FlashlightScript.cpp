/*
 * Runs the flashlight once per frame: the key toggles the on flag, the flag drives the Light and
 * drains the charge, and the charge picks a band that sets the picture and the intensity the light
 * drifts towards. Image and light are looked up anew each frame; if either is null its part is
 * skipped, while the charge still drains.
 */
#include "game/equipment/FlashlightScript.h"

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace lantern {

void FlashlightScript::onFirstFrame() {
    myTransform = &gameObject();
}

void FlashlightScript::onFrame(float dt) {
    Image* image = chargeImage();
    Light* light = ownLight();
    timer += dt;
    trySwitch();
    drain(light, dt);
    // Clamping must follow drain, which can take the charge below 0 and has already replaced a NaN
    // that std::clamp would let through.
    batteryPercentage = std::clamp(batteryPercentage, 0.0f, 100.0f);
    showCharge(image, light, dt);
}

void FlashlightScript::trySwitch() {
    // The charge test is negated so that NaN also refuses the switch. At charge 0 the key works in
    // neither direction, so a light that ran empty keeps its on flag.
    if (!PickedFlashlight || !engine().input().getKeyDown(FlashlightKey) || timer < switchDelay ||
        !(batteryPercentage > 0.0f))
        return;
    on = !on;
    if (ClickSound)
        engine().audio().playClipAtPoint(ClickSound, transform().position(), soundVolume);
    timer = 0.0f;
}

void FlashlightScript::drain(Light* light, float dt) {
    if (light)
        light->setEnabled(on);
    // With a life of 300 s, a frame of 0.03 s takes 0.03 * 100 / 300 = 0.01 points.
    if (on)
        batteryPercentage -= dt * 100.0f / batteryLife();
    // A NaN charge (from the scene) would stick: every band test fails on it.
    if (std::isnan(batteryPercentage)) {
        reportFieldOnce(*this, reported_, Outcome::Fallback, "batteryPercentage", "is not a number; using 0");
        batteryPercentage = 0.0f;
    }
}

void FlashlightScript::showCharge(Image* image, Light* light, float dt) {
    const Band band = bandOf(batteryPercentage);
    if (image)
        image->sprite = *band.picture;
    if (!light)
        return;
    // The band points into BatterySprites, so comparing addresses identifies the lowest band
    // whatever picture is assigned to it.
    const bool lastBand = band.picture == &BatterySprites.Battery_0_red;
    const float t = std::clamp(lastBand ? 2.0f * dt : dt, 0.0f, 1.0f);
    // Closes a fraction of the remaining gap: from 3.0 towards 2.8 with t = 0.02 gives 2.996.
    // Since t is at most 1, a long frame cannot overshoot the target.
    light->intensity += (band.targetIntensity - light->intensity) * t;
}

FlashlightScript::Band FlashlightScript::bandOf(float charge) const {
    const BatterySpritesClass& s = BatterySprites;
    // Lower limits, exclusive: a charge on a limit falls into the band below it.
    const struct {
        float above;
        const Sprite* picture;
        float target;
    } bands[] = {
        {95.0f, &s.Battery_100, 3.0f}, {90.0f, &s.Battery_95, 2.8f}, {85.0f, &s.Battery_90, 2.6f},
        {80.0f, &s.Battery_85, 2.4f},  {75.0f, &s.Battery_80, 2.2f}, {70.0f, &s.Battery_75, 2.0f},
        {65.0f, &s.Battery_70, 1.8f},  {60.0f, &s.Battery_65, 1.6f}, {55.0f, &s.Battery_60, 1.4f},
        {50.0f, &s.Battery_55, 1.2f},  {45.0f, &s.Battery_50, 1.0f}, {40.0f, &s.Battery_45, 0.9f},
        {35.0f, &s.Battery_40, 0.8f},  {30.0f, &s.Battery_35, 0.7f}, {25.0f, &s.Battery_30, 0.6f},
        {20.0f, &s.Battery_25, 0.5f},  {15.0f, &s.Battery_20, 0.4f}, {10.0f, &s.Battery_15, 0.3f},
        {5.0f, &s.Battery_10, 0.2f},   {1.0f, &s.Battery_5, 0.1f},
    };
    // The first match wins, so the limits must stay in descending order. A charge of 92 fails 95,
    // passes 90 and gets Battery_95 with 2.8; a charge of 1 passes none and gets the red picture.
    for (const auto& band : bands)
        if (charge > band.above)
            return {band.picture, band.target};
    return {&s.Battery_0_red, 0.0f};
}

float FlashlightScript::batteryLife() {
    if (batteryLifeInSec > 0.0f && std::isfinite(batteryLifeInSec)) {
        reported_.clear("batteryLifeInSec");
        return batteryLifeInSec;
    }
    // Zero would drain everything in one frame (or give NaN at a frame time of 0).
    reportFieldOnce(*this, reported_, Outcome::Fallback, "batteryLifeInSec",
                    "must be above 0, got {}; using {}", batteryLifeInSec, kDefaultBatteryLife);
    return kDefaultBatteryLife;
}

Image* FlashlightScript::chargeImage() {
    GameObject* holder = FlashlightSprite.get();
    Image* image = holder ? holder->getComponent<Image>() : nullptr;
    if (!image && reported_.first("FlashlightSprite"))
        reportField(*this, Outcome::NotDone, "FlashlightSprite", "{}; the charge picture is not shown",
                    lacksComponent(holder, "Image"));
    return image;
}

Light* FlashlightScript::ownLight() {
    Light* light = gameObject().getComponent<Light>();
    if (!light)
        reportProblemOnce(*this, reported_, "Light", Outcome::NotDone,
                          "the object has no Light; only the charge is kept");
    return light;
}

} // namespace lantern
