/*
 * Counts whole seconds down in a routine and mirrors them on a text and a gauge. SetDuration fills
 * the shared counter and has to come before Begin, whose routine uses it up. Running out and End
 * both go through ResetTimer.
 */
#include "game/events/Timer.h"

#include "engine/scene/FieldProblem.h"

#include <fmt/format.h>

#include <algorithm>

namespace lantern {

Timer& Timer::SetDuration(int seconds) {
    duration_ = seconds;
    remainingDuration = seconds;
    return *this;
}

void Timer::Begin() {
    // Two routines would both decrement remainingDuration, so an earlier one is stopped first.
    stopAllRoutines();
    startRoutine(UpdateTimer(), "UpdateTimer");
}

void Timer::End() {
    ResetTimer();
}

void Timer::onCreated() {
    ResetTimer();
}

void Timer::onDestroyed() {
    stopAllRoutines();
}

void Timer::ResetTimer() {
    if (Text* text =
            requireReference(*this, reported_, uiText, "uiText", Outcome::NotDone, "the time is not shown"))
        text->text = "00:00";
    if (Image* gauge = requireReference(*this, reported_, uiFillImage, "uiFillImage", Outcome::NotDone,
                                        "the gauge is not shown"))
        gauge->setFillAmount(0.0f);
    duration_ = 0;
    remainingDuration = 0;
}

void Timer::UpdateUI(int seconds) {
    // For example, 75 seconds gives 75 / 60 = 1 and 75 % 60 = 15, shown as "01:15".
    if (Text* text =
            requireReference(*this, reported_, uiText, "uiText", Outcome::NotDone, "the time is not shown"))
        text->text = fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
    if (Image* gauge = requireReference(*this, reported_, uiFillImage, "uiFillImage", Outcome::NotDone,
                                        "the gauge is not shown")) {
        // The casts keep the fraction: 3 of 4 seconds left gives 0.75, where integer division
        // would give 0.
        const float fraction =
            duration_ == 0 ? 0.0f : static_cast<float>(seconds) / static_cast<float>(duration_);
        gauge->setFillAmount(std::clamp(fraction, 0.0f, 1.0f));
    }
}

Routine Timer::UpdateTimer() {
    // The first pass runs inside Begin: the display shows the value before this tick's count.
    while (remainingDuration > 0) {
        UpdateUI(remainingDuration);
        --remainingDuration;
        co_await waitSeconds(1.0f); // game time
    }
    ResetTimer();
}

} // namespace lantern
