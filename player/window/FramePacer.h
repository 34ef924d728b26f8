#pragma once

#include <chrono>

namespace lantern {

// Real-time frame pacing: frames start one period apart, the period coming from the game's
// target frame rate or, for a target of -1 (the platform's default), the display's refresh rate.
// A frame that runs late does not make the next ones hurry: the schedule starts again from now.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Seconds between frame starts. `displayRate` (Hz) is used when `targetFrameRate` is not
    // positive; 60 Hz when the display does not say.
    static double period(int targetFrameRate, int displayRate);

    // Sleeps until the next frame is due, `periodSeconds` after the previous one. Unpaced, it
    // returns at once (tests, measurements).
    void wait(double periodSeconds);
    void setPaced(bool paced) { paced_ = paced; }

    // Real seconds since the previous call (the first call: since construction).
    double elapsed();
    // Real seconds on the steady clock, from an arbitrary start.
    static double now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

private:
    bool paced_ = true;
    Clock::time_point due_ = Clock::now();
    Clock::time_point last_ = Clock::now();
};

} // namespace lantern
