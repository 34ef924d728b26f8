#pragma once

#include "engine/runtime/Engine.h"

#include <array>
#include <functional>
#include <vector>

namespace lantern {

// How long each phase of the last frames took, for the inspector's frame graph: the engine's
// phases as its phase listener reports them, with the player's drawing added to rendering. The
// clock is the owner's (seconds, any origin), so a test can give it fixed steps.
class FrameTimes {
public:
    // Input, physics, ticks, routines, rendering, end of frame.
    static constexpr int kPhases = 6;
    static constexpr int kFrames = 240;

    struct Frame {
        std::array<float, kPhases> milliseconds{};
        float total() const;
    };

    explicit FrameTimes(std::function<double()> clock);

    // What Engine::setPhaseListener calls.
    void mark(FramePhase phase);
    // The player's drawing of the frame last completed, in seconds of the same clock.
    void addDrawing(double seconds);
    double now() const { return clock_(); }

    // Frames recorded so far, up to kFrames; frame(0) is the last one completed.
    int count() const { return count_; }
    const Frame& frame(int ago) const;
    static const char* phaseName(int phase);

private:
    std::function<double()> clock_;
    std::vector<Frame> frames_ = std::vector<Frame>(kFrames);
    int newest_ = -1; // index of frame(0) in frames_
    int count_ = 0;
    Frame current_;
    int phase_ = -1; // the phase running, -1 between frames
    double phaseStart_ = 0.0;
};

} // namespace lantern
