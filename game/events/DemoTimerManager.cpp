#include "game/events/DemoTimerManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace lantern {

void DemoTimerManager::StartTimer(float duration) {
    // A NaN countdown never reaches 0 and stays NaN through every later AddTime.
    if (std::isnan(duration)) {
        log().warning("DemoTimerManager on '{}': StartTimer with a time that is not a number refused; the "
                      "countdown is unchanged.",
                      gameObject().path());
        return;
    }
    timer = duration;
    isRunning = true;
}

void DemoTimerManager::AddTime(float extraSeconds) {
    if (std::isnan(extraSeconds)) {
        log().warning("DemoTimerManager on '{}': AddTime with a time that is not a number refused; the "
                      "countdown is unchanged.",
                      gameObject().path());
        return;
    }
    if (!(extraSeconds > 0.0f))
        return;
    isRunning = true;
    timer += extraSeconds;
}

void DemoTimerManager::onFirstFrame() {
    StartTimer(demoDuration);
}

void DemoTimerManager::onFrame(float dt) {
    if (!isRunning)
        return;
    timer -= dt; // game time: nothing passes while paused
    if (timer <= 0.0f) {
        timer = 0.0f;
        isRunning = false;
        onDemoTimeEnded.invoke();
    }
}

} // namespace lantern
