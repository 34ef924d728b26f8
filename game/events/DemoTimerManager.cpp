/*
 * Keeps the countdown in two members, the seconds left and a running flag, which onFrame lowers
 * and tests. StartTimer overwrites the time and AddTime adds to it; both set the flag, so an ended
 * countdown can run out and invoke the hook again.
 */
#include "game/events/DemoTimerManager.h"

#include "engine/core/Log.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace lantern {

bool DemoTimerManager::usable(float seconds, std::string_view call) const {
    // A NaN countdown never reaches 0, an infinite one never ends, and either stays so through
    // every later AddTime.
    if (std::isfinite(seconds))
        return true;
    log().warning("DemoTimerManager on '{}': {}({}) refused: the time is not a finite number of seconds; the "
                  "countdown is unchanged.",
                  gameObject().path(), call, seconds);
    return false;
}

void DemoTimerManager::StartTimer(float duration) {
    if (!usable(duration, "StartTimer"))
        return;
    timer = duration;
    isRunning = true;
}

void DemoTimerManager::AddTime(float extraSeconds) {
    if (!usable(extraSeconds, "AddTime") || !(extraSeconds > 0.0f))
        return;
    isRunning = true;
    timer += extraSeconds;
}

void DemoTimerManager::onFirstFrame() {
    if (!std::isfinite(demoDuration)) {
        reportField(*this, Outcome::NotDone, "demoDuration",
                    "is not a finite number of seconds; the countdown does not start");
        return;
    }
    StartTimer(demoDuration);
}

void DemoTimerManager::onFrame(float dt) {
    if (!isRunning)
        return;
    timer -= dt; // game time: nothing passes while paused
    // A frame rarely lands on 0 exactly: 0.01 s left minus a 0.016 s frame gives -0.006, stored as
    // 0.
    if (timer <= 0.0f) {
        timer = 0.0f;
        // Cleared before the hook runs, so a listener that calls StartTimer or AddTime keeps its
        // new countdown.
        isRunning = false;
        onDemoTimeEnded.invoke();
    }
}

} // namespace lantern
