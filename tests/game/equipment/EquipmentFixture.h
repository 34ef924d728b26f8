/*
 * Builds a ready-to-run flashlight scene for the equipment tests and gives them short calls to
 * drive and read it. The constructor registers the game types and assets first, then creates the
 * picture and labels, and last the flashlight object whose fields point at them. Tests change
 * fields through the raw pointers, advance the engine with frames(), seconds() or tap(), and read
 * results back from the same components or from the log. The constructor runs no frame, so a test
 * can still set fields before the first one.
 */
#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/equipment/BatteryUI.h"
#include "game/equipment/FlashlightScript.h"
#include "tests/support/TestEngine.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace lantern::test {

// The flashlight as a scene holds it: one object "Flashlight" with a light, FlashlightScript and
// BatteryUI, the charge picture, the battery label and the shared message label. Frames run at
// 0.25 s (exact in binary, so the drain arithmetic is exact) unless a test says otherwise.
struct EquipmentFixture : TestEngine {
    static constexpr double frameTime = 0.25;

    GameObject* flashlightObject = nullptr;
    FlashlightScript* flashlight = nullptr;
    BatteryUI* batteries = nullptr;
    Light* light = nullptr;
    Image* chargeImage = nullptr;
    Text* batteryLabel = nullptr;
    Text* messageLabel = nullptr;

    EquipmentFixture() {
        registerGameTypes(engine.types());
        for (int charge = 0; charge <= 100; charge += 5)
            engine.assets().addSized(AssetKind::Sprite, spriteName(charge), 32, 16);
        engine.assets().addSized(AssetKind::Clip, "click", 0, 0, 0.2f);

        GameObject* picture = world().createObject("FlashlightSprite");
        chargeImage = picture->addComponent<Image>();
        GameObject* label = world().createObject("BatteryLabel");
        batteryLabel = label->addComponent<Text>();
        GameObject* message = world().createObject("UI_MessageLabel");
        messageLabel = message->addComponent<Text>();
        // Only the Text component is off; its object stays active, since the pickups report an
        // error when no active object has this name.
        messageLabel->setEnabled(false);

        flashlightObject = world().createObject("Flashlight");
        light = flashlightObject->addComponent<Light>();
        flashlight = flashlightObject->addComponent<FlashlightScript>();
        batteries = flashlightObject->addComponent<BatteryUI>();
        flashlight->FlashlightSprite = Ref<GameObject>(picture);
        batteries->BatteryLabel = Ref<GameObject>(label);
        // Needs both the sprites registered above and the flashlight component, so it comes last.
        setSprites();
    }

    static std::string spriteName(int charge) {
        return charge == 0 ? "Battery_0_red" : fmt::format("Battery_{}", charge);
    }

    void setSprites() {
        BatterySpritesClass& s = flashlight->BatterySprites;
        // The order must follow the charge in steps of 5, because the loop pairs entry i with
        // charge i * 5: entry 19 is Battery_95 and gets the sprite for 95.
        Sprite* all[] = {&s.Battery_0_red, &s.Battery_5,  &s.Battery_10, &s.Battery_15, &s.Battery_20,
                         &s.Battery_25,    &s.Battery_30, &s.Battery_35, &s.Battery_40, &s.Battery_45,
                         &s.Battery_50,    &s.Battery_55, &s.Battery_60, &s.Battery_65, &s.Battery_70,
                         &s.Battery_75,    &s.Battery_80, &s.Battery_85, &s.Battery_90, &s.Battery_95,
                         &s.Battery_100};
        for (int i = 0; i <= 20; ++i)
            *all[i] = engine.assets().get<AssetKind::Sprite>(spriteName(i * 5));
    }

    void frames(int n, double dt = frameTime) { run(n, dt); }
    // Adding 0.5 before the cast rounds to the nearest whole frame: 1.75 s at 0.25 s gives 7
    // frames, 10 s at 0.1875 s gives 53.
    void seconds(double s, double dt = frameTime) { run(static_cast<int>(s / dt + 0.5), dt); }
    // A key pressed before a frame reads as "went down" in that frame only.
    void tap(Key key, double dt = frameTime) {
        engine.input().pressKey(key);
        run(1, dt);
        // Released after the frame so that the next tap counts as a new press.
        engine.input().releaseKey(key);
    }

    const std::string& picture() const { return chargeImage->sprite.name(); }
    int logged(std::string_view fragment) const {
        return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [&](const LogLine& l) {
            return l.text.find(fragment) != std::string::npos;
        }));
    }
};

} // namespace lantern::test
