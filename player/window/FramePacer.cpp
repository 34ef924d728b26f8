#include "player/window/FramePacer.h"

#include <thread>

namespace lantern {

namespace {

constexpr int kFallbackRate = 60; // Hz, when the display reports none

} // namespace

double FramePacer::period(int targetFrameRate, int displayRate) {
    const int rate = targetFrameRate > 0 ? targetFrameRate : (displayRate > 0 ? displayRate : kFallbackRate);
    return 1.0 / rate;
}

void FramePacer::wait(double periodSeconds) {
    if (!paced_)
        return;
    const auto now = Clock::now();
    due_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(periodSeconds));
    // Already late (a hitch, a dragged window): start the schedule again from now.
    if (due_ < now) {
        due_ = now;
        return;
    }
    std::this_thread::sleep_until(due_);
}

double FramePacer::elapsed() {
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds;
}

} // namespace lantern
