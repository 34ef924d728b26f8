#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/TypeRegistry.h"

#include <string_view>

namespace lantern {

// An invisible play-time limit: counts demoDuration seconds of game time down from the first
// frame and invokes onDemoTimeEnded once, in the frame the time runs out. StartTimer and AddTime
// (bound to hooks and buttons in the scene) start it again or extend it.
class DemoTimerManager : public Component {
public:
    float demoDuration = 480.0f; // seconds
    EventHook<> onDemoTimeEnded;

    // Restarts the countdown at `duration` seconds; zero or less ends it on the next frame. NaN or
    // infinite seconds are refused here and in AddTime.
    void StartTimer(float duration);
    // Adds seconds to the countdown (after the end: from 0); zero or negative is ignored.
    void AddTime(float extraSeconds);
    // Seconds left; 0 after the end.
    float GetRemainingTime() const { return timer; }

    void onFirstFrame() override;
    void onFrame(float dt) override;

    static void reflect(TypeBuilder<DemoTimerManager>& t) {
        t.describe("An invisible play-time limit: runs its hook once when demoDuration seconds of game time "
                   "have passed.");
        t.field("demoDuration", &DemoTimerManager::demoDuration, "seconds of game time")
            .field("onDemoTimeEnded", &DemoTimerManager::onDemoTimeEnded, "runs once when the time runs out")
            .operation("StartTimer", &DemoTimerManager::StartTimer,
                       "restarts the countdown at that many seconds")
            .operation("AddTime", &DemoTimerManager::AddTime, "adds seconds to the countdown")
            .operation("GetRemainingTime", &DemoTimerManager::GetRemainingTime,
                       "seconds of game time left on the countdown")
            .state("timer", &DemoTimerManager::timer, "seconds of game time left");
        t.state("isRunning", &DemoTimerManager::isRunning, "the countdown is active");
    }

private:
    // False, with a warning naming this object and the call, for NaN or infinite seconds.
    bool usable(float seconds, std::string_view call) const;

    float timer = 0.0f; // seconds remaining
    bool isRunning = false;
};

} // namespace lantern
