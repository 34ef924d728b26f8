#include "engine/core/Time.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace lantern {

void Time::setTimeScale(float scale) {
    // Above 100 the physics steps of a frame would no longer keep up and game time loses
    // precision; no game needs more than fast-forward.
    if (!(scale >= 0.0f && scale <= kMaximumTimeScale)) {
        log_->warning("Time scale {} refused: it must be a number from 0 to {}.", scale, kMaximumTimeScale);
        return;
    }
    timeScale_ = scale;
}

void Time::setFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        log_->warning("Fixed time step {} refused: it must be a finite number above 0.", seconds);
        return;
    }
    fixedDeltaTime_ = seconds;
}

void Time::beginFrame(double realSeconds) {
    ++frameCount_;
    if (!std::isfinite(realSeconds) || realSeconds < 0.0) {
        log_->warning("Frame time {} rejected: it must be a finite number of at least 0.", realSeconds);
        realSeconds = 0.0;
    }
    realDeltaTime_ = static_cast<float>(std::min(realSeconds, 1e9));
    realTime_ += realDeltaTime_;
    // A long stall (a debugger, a suspended process) is worth a line; ordinary hitches are not.
    if (realSeconds > 1.0)
        log_->warning("Frame time {} s is longer than the {:.3f} s cap; game time advances by the cap.",
                      realSeconds, maximumDeltaTime_);
    const float capped = std::min(realDeltaTime_, maximumDeltaTime_);
    deltaTime_ = capped * timeScale_;
    gameTime_ += deltaTime_;
}

} // namespace lantern
