/*
 * Keeps the spare battery count once a frame: reload runs first, then showCount, so a battery
 * spent in this frame already shows in the label. countLabel picks the text and also sets
 * EnableBattery, so a count changed from outside reaches the pickups' flag at the next showCount.
 */
#include "game/equipment/BatteryUI.h"

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/ui/Text.h"
#include "game/equipment/FlashlightScript.h"

#include <cmath>

namespace lantern {

void BatteryUI::onFirstFrame() {
    myTransform = &gameObject();
}

void BatteryUI::onFrame(float /*dt*/) {
    reload();
    showCount();
}

void BatteryUI::reload() {
    // Negated comparisons make a NaN count return here as well. A count still above MaxBatteries
    // does not reload until showCount has cut it back.
    if (!engine().input().getKeyDown(BatteryReloadKey) || !(Batteries > 0.0f) || !(Batteries <= MaxBatteries))
        return;
    auto* flashlight = gameObject().getComponent<FlashlightScript>();
    if (!flashlight) {
        reportProblemOnce(*this, reported_, "FlashlightScript", Outcome::NotDone,
                          "the object has no FlashlightScript to reload");
        return;
    }
    if (!(flashlight->batteryPercentage < refillBelow))
        return;
    flashlight->batteryPercentage = 100.0f;
    // With BatteryDeduct at 1 this takes off 0.01, so 0.03 becomes about 0.02.
    Batteries += BatteryDeduct * -0.01f;
    if (ReloadBatteriesSound)
        engine().audio().playClipAtPoint(ReloadBatteriesSound, transform().position(), soundVolume);
}

void BatteryUI::showCount() {
    // NaN fails every comparison below and would stay for good; the scene cannot mean it.
    if (std::isnan(Batteries))
        Batteries = MinBatteries;
    // Two pickups used in one frame at 0.04 give 0.06, which becomes 0.05 here.
    if (Batteries < 0.0f)
        Batteries = 0.0f;
    else if (Batteries > MaxBatteries)
        Batteries = MaxBatteries;
    const char* label = countLabel();
    GameObject* holder = BatteryLabel.get();
    Text* text = holder ? holder->getComponent<Text>() : nullptr;
    if (text)
        text->text = label;
    else if (reported_.first("BatteryLabel"))
        reportField(*this, Outcome::NotDone, "BatteryLabel", "{}; the count is not shown",
                    lacksComponent(holder, "Text"));
}

// Expects a count already clamped by showCount. The limits rise, so the first that holds decides:
// 0.025 fails 0.01 and 0.02, passes 0.03 and reads "3 / 5".
const char* BatteryUI::countLabel() {
    // The limits are the 32-bit floats 0.01 .. 0.05, so sums of 0.01 steps land in the right band.
    EnableBattery = true;
    if (Batteries <= MinBatteries) {
        Batteries = MinBatteries;
        return "0 / 5";
    }
    if (Batteries <= 0.01f)
        return "1 / 5";
    if (Batteries <= 0.02f)
        return "2 / 5";
    if (Batteries <= 0.03f)
        return "3 / 5";
    if (Batteries <= 0.04f)
        return "4 / 5";
    EnableBattery = false;
    return "5 / 5";
}

} // namespace lantern
