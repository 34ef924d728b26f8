#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/ReportOnce.h"
#include "engine/input/KeyField.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// The flashlight's spare batteries: a 32-bit float count in steps of 0.01 per battery, at most
// 0.05 (five), shown on a label as "N / 5". A key spends one to refill the flashlight on the same
// object, when its charge is below 90. EnableBattery tells the pickups whether one more fits.
class BatteryUI : public Component {
public:
    Ref<GameObject> BatteryLabel; // carries the UI text of the count
    AudioClip ReloadBatteriesSound;
    Key BatteryReloadKey = Key::B;
    float Batteries = 0.0f;
    bool EnableBattery = false;

    void onFirstFrame() override;
    void onFrame(float dt) override;

    static void reflect(TypeBuilder<BatteryUI>& t) {
        t.describe("The spare batteries: up to five, shown as \"N / 5\"; a key spends one to refill the "
                   "flashlight below 90 % charge.");
        t.field("BatteryLabel", &BatteryUI::BatteryLabel, "the object carrying the count's text")
            .field("ReloadBatteriesSound", &BatteryUI::ReloadBatteriesSound, "played on a reload")
            .field("BatteryReloadKey", &BatteryUI::BatteryReloadKey, "key that reloads")
            .field("Batteries", &BatteryUI::Batteries, "spares held, 0.01 per battery, at most 0.05")
            .field("EnableBattery", &BatteryUI::EnableBattery, "one more battery fits")
            .state("MinBatteries", &BatteryUI::MinBatteries, "the lowest count")
            .state("MaxBatteries", &BatteryUI::MaxBatteries, "the capacity: five batteries")
            .state("BatteryDeduct", &BatteryUI::BatteryDeduct, "batteries spent per reload")
            .state("myTransform", &BatteryUI::myTransform,
                   "its own object, taken at the first frame; the reload sound plays there");
    }

private:
    static constexpr float soundVolume = 0.75f;
    static constexpr float refillBelow = 90.0f; // charge under which a reload refills

    void reload();
    void showCount();
    const char* countLabel();

    float MinBatteries = 0.0f;
    float MaxBatteries = 0.05f;
    float BatteryDeduct = 1.0f;
    Ref<GameObject> myTransform; // its own object, taken at the first frame
    ReportOnce reported_;
};

} // namespace lantern
