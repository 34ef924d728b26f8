#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/ReportOnce.h"
#include "engine/input/KeyField.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/equipment/BatterySpritesClass.h"

namespace lantern {

class Image;
class Light;

// The flashlight: a key switches its light once it has been picked up; while lit the charge
// (0..100) drains over batteryLifeInSec seconds of game time, and the light dims and a UI image
// shows one of 21 battery pictures by charge band. A charge on a band's limit belongs to the
// lower band. Running empty does not switch the light off; a reload relights it.
class FlashlightScript : public Component {
public:
    BatterySpritesClass BatterySprites;
    Key FlashlightKey = Key::F;
    AudioClip ClickSound;
    static constexpr float kDefaultBatteryLife = 300.0f; // also stands in for a life that cannot drain

    float batteryLifeInSec = kDefaultBatteryLife; // seconds of lit time from 100 to 0
    float batteryPercentage = 100.0f;
    Ref<GameObject> FlashlightSprite; // carries the UI image of the charge
    bool PickedFlashlight = false;
    bool on = false;

    void onFirstFrame() override;
    void onFrame(float dt) override;

    static void reflect(TypeBuilder<FlashlightScript>& t) {
        t.describe("The flashlight: a key switches it once picked up; lit, the charge drains and the light "
                   "dims, and a battery picture shows the charge band.");
        using F = FlashlightScript;
        t.field("BatterySprites", &F::BatterySprites, "the battery pictures, one per 5 % band")
            .field("FlashlightKey", &F::FlashlightKey, "key that switches the light")
            .field("ClickSound", &F::ClickSound, "played on each switch")
            .field("batteryLifeInSec", &F::batteryLifeInSec, "seconds of lit time from full to empty")
            .field("batteryPercentage", &F::batteryPercentage, "charge, 0..100")
            .field("FlashlightSprite", &F::FlashlightSprite, "the object carrying the battery picture")
            .field("PickedFlashlight", &F::PickedFlashlight, "true once picked up; the key works only then")
            .field("on", &F::on, "the light is switched on")
            .state("timer", &F::timer, "seconds of game time since the last switch")
            .state("myTransform", &F::myTransform,
                   "its own object, taken at the first frame; the click sound plays there");
    }

private:
    static constexpr float switchDelay = 0.3f; // seconds of game time between switches
    static constexpr float soundVolume = 0.75f;

    struct Band {
        const Sprite* picture;
        float targetIntensity;
    };

    void trySwitch();
    void drain(Light* light, float dt);
    void showCharge(Image* image, Light* light, float dt);
    Band bandOf(float charge) const;
    // batteryLifeInSec, or the default when the scene set a value that cannot drain (logged).
    float batteryLife();
    Image* chargeImage();
    Light* ownLight();

    float timer = 0.0f;
    Ref<GameObject> myTransform; // its own object, taken at the first frame
    ReportOnce reported_;
};

} // namespace lantern
