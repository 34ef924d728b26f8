/*
 * Splits each engine frame's time by phase and keeps the results in a ring of kFrames entries.
 * Phase marks add up in current_ until Done moves it into the ring, where frame() finds it by age.
 */
#include "player/inspector/FrameTimes.h"

#include <numeric>

namespace lantern {

float FrameTimes::Frame::total() const {
    return std::accumulate(milliseconds.begin(), milliseconds.end(), 0.0f);
}

FrameTimes::FrameTimes(std::function<double()> clock) : clock_(std::move(clock)) {}

void FrameTimes::mark(FramePhase phase) {
    const double time = clock_();
    // A mark closes the running phase and opens the next. Between frames phase_ is -1, so that
    // time is charged to nothing.
    if (phase_ >= 0)
        current_.milliseconds[static_cast<std::size_t>(phase_)] +=
            static_cast<float>((time - phaseStart_) * 1000.0);
    if (phase == FramePhase::Done) {
        newest_ = (newest_ + 1) % kFrames;
        frames_[static_cast<std::size_t>(newest_)] = current_;
        count_ = std::min(count_ + 1, kFrames);
        current_ = Frame();
        phase_ = -1;
        return;
    }
    phase_ = static_cast<int>(phase);
    phaseStart_ = time;
}

// Goes to the stored frame, not current_, because Done has already closed it.
void FrameTimes::addDrawing(double seconds) {
    if (count_ == 0)
        return;
    frames_[static_cast<std::size_t>(newest_)]
        .milliseconds[static_cast<std::size_t>(FramePhase::Rendering)] +=
        static_cast<float>(seconds * 1000.0);
}

const FrameTimes::Frame& FrameTimes::frame(int ago) const {
    static const Frame none;
    if (ago < 0 || ago >= count_)
        return none;
    // Adding kFrames keeps the index non-negative: newest_ 0 and ago 1 give 239.
    return frames_[static_cast<std::size_t>((newest_ - ago + kFrames) % kFrames)];
}

const char* FrameTimes::phaseName(int phase) {
    static constexpr std::array<const char*, kPhases> names{"input",    "physics",   "ticks",
                                                            "routines", "rendering", "end of frame"};
    return phase >= 0 && phase < kPhases ? names[static_cast<std::size_t>(phase)] : "";
}

} // namespace lantern
