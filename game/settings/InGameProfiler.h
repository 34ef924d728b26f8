#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"

#include <deque>

namespace lantern {

// Draws the current, average and 1%-low frame rates in the top-left corner. Measures real frame
// time, so a paused game (time scale 0) is still measured. The figures are recomputed every 0.8 s
// over the last 500 frames and stay as they are in between; all 0 until the first recomputation.
class InGameProfiler : public Component {
public:
    static void reflect(TypeBuilder<InGameProfiler>& t) {
        t.describe("Draws the current, average and 1%-low frame rates in the top-left corner, over the last "
                   "500 frames.");
        t.state("updateInterval", &InGameProfiler::kUpdateInterval,
                "class-wide constant: seconds between recomputations of the figures")
            .state("timer", &InGameProfiler::timer_, "real seconds since the last recomputation")
            .state("currentFps", &InGameProfiler::currentFps_,
                   "frame rate of the newest frame at the last recomputation, frames per second")
            .state("avgFps", &InGameProfiler::avgFps_,
                   "frames over time across the window at the last recomputation, frames per second")
            .state("onePercentLowFps", &InGameProfiler::onePercentLowFps_,
                   "frame rate of the slowest 1% of the window's frames, frames per second")
            .state("currentMs", &InGameProfiler::currentMs_,
                   "duration of the newest frame at the last recomputation, milliseconds")
            .state("maxFrames", &InGameProfiler::kMaxFrames, "class-wide constant: window length, frames")
            .state("frameTimes", &InGameProfiler::frameTimes_,
                   "real durations of the window's frames, seconds, oldest first");
    }

    static constexpr float kUpdateInterval = 0.8f; // seconds between recomputations
    static constexpr int kMaxFrames = 500;         // window length, frames

    void onFrame(float dt) override;
    void onOverlay() override;

    float currentFps() const { return currentFps_; }
    float avgFps() const { return avgFps_; }
    float onePercentLowFps() const { return onePercentLowFps_; }
    float currentMs() const { return currentMs_; }
    // Durations of the frames in the window, seconds, oldest first.
    const std::deque<float>& frameTimes() const { return frameTimes_; }

private:
    void recompute();

    float timer_ = 0.0f; // real seconds since the last recomputation
    float currentFps_ = 0.0f;
    float avgFps_ = 0.0f;
    float onePercentLowFps_ = 0.0f;
    float currentMs_ = 0.0f;
    std::deque<float> frameTimes_;
};

} // namespace lantern
