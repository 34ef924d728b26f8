/*
 * Sets the Timer's length before starting it, in one chained call on the first frame; without
 * timer1 nothing starts.
 */
#include "game/events/Demo.h"

#include "engine/scene/FieldProblem.h"

namespace lantern {

namespace {

constexpr int kDemoSeconds = 900; // 15 minutes

} // namespace

void Demo::onFirstFrame() {
    if (Timer* timer =
            requireReference(*this, reported_, timer1, "timer1", Outcome::NotDone, "no countdown is started"))
        timer->SetDuration(kDemoSeconds).Begin();
}

} // namespace lantern
