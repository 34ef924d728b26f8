#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace lantern {

// An on-screen countdown in whole seconds: uiText shows "MM:SS" (at least two digits each) and
// uiFillImage the remaining fraction. A frame routine counts one second of game time per tick,
// so a paused game holds the countdown. Idle, it shows "00:00" with an empty gauge.
class Timer : public Component {
public:
    // Sets the duration and the seconds to count, in seconds; starts and stops nothing. Returns
    // this timer so that a caller can chain Begin().
    Timer& SetDuration(int seconds);
    // Restarts the one-second rhythm from the seconds still to count, counting one at once.
    void Begin();
    // Back to idle at once; a running routine finds nothing left at its next tick and ends.
    void End();
    // Seconds, as the last SetDuration gave them; 0 when idle. Read-only: only SetDuration and the
    // reset write it.
    int Duration() const { return duration_; }

    void onCreated() override;
    void onDestroyed() override;

    static void reflect(TypeBuilder<Timer>& t) {
        t.describe("An on-screen countdown in whole seconds: \"MM:SS\" on a text and the remaining fraction "
                   "on a gauge, one second of game time per tick.");
        t.field("uiFillImage", &Timer::uiFillImage, "gauge of the remaining fraction")
            .field("uiText", &Timer::uiText, "shows \"MM:SS\"")
            .operation("SetDuration", &Timer::setDurationFromHook, "sets the seconds to count")
            .operation("Begin", &Timer::Begin, "starts counting from the seconds left")
            .operation("End", &Timer::End, "back to idle at once")
            .state("Duration", &Timer::Duration, "seconds the last SetDuration gave; 0 when idle")
            .state("remainingDuration", &Timer::remainingDuration, "whole seconds still to count");
    }

private:
    // Hook operations return nothing.
    void setDurationFromHook(int seconds) { SetDuration(seconds); }
    void ResetTimer();
    void UpdateUI(int seconds);
    Routine UpdateTimer();

    Ref<Image> uiFillImage;
    Ref<Text> uiText;
    int duration_ = 0;         // seconds: the Duration property
    int remainingDuration = 0; // whole seconds still to count
    ReportOnce reported_;
};

} // namespace lantern
