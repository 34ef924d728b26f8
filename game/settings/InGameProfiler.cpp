#include "game/settings/InGameProfiler.h"

#include "engine/app/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Overlay.h"
#include "engine/runtime/Engine.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace lantern {

void InGameProfiler::onFrame(float /*dt*/) {
    // The scaled frame time is 0 while paused; the profiler measures the device, not the game.
    const float dt = engine().time().realDeltaTime();
    frameTimes_.push_back(dt);
    if (frameTimes_.size() > static_cast<std::size_t>(kMaxFrames))
        frameTimes_.pop_front();

    timer_ += dt;
    if (timer_ >= kUpdateInterval) {
        recompute();
        timer_ = 0.0f; // any excess over the interval is dropped
    }
}

void InGameProfiler::recompute() {
    const float last = frameTimes_.back();
    currentFps_ = 1.0f / last;
    currentMs_ = last * 1000.0f;

    // Total frames over total time, not the mean of per-frame rates.
    const auto count = static_cast<float>(frameTimes_.size());
    avgFps_ = 1.0f / (std::accumulate(frameTimes_.begin(), frameTimes_.end(), 0.0f) / count);

    // The slowest 1% (at least one frame): the k longest durations.
    const std::size_t k = std::max<std::size_t>(1, frameTimes_.size() / 100);
    std::vector<float> sorted(frameTimes_.begin(), frameTimes_.end());
    std::partial_sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(k), sorted.end(),
                      std::greater<>());
    const float slowest =
        std::accumulate(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(k), 0.0f);
    onePercentLowFps_ = 1.0f / (slowest / static_cast<float>(k));
}

void InGameProfiler::onOverlay() {
    const Screen& screen = engine().screen();
    const int width = screen.width();
    const int height = screen.height();
    const LabelStyle style{height / 30, TextAnchor::UpperLeft, colors::white};
    const Rect rect{10.0f, 10.0f, static_cast<float>(width), static_cast<float>(height * 4 / 100)};
    engine().overlay().drawLabel(rect,
                                 fmt::format("{:.1f} ms ({:.0f} FPS)\nAVG: {:.0f} FPS\n1% Low: {:.0f} FPS",
                                             currentMs_, currentFps_, avgFps_, onePercentLowFps_),
                                 style);
}

} // namespace lantern
