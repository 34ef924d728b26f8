#pragma once

#include <cstdint>

namespace lantern {

class Log;

// The engine's clocks. The time scale is applied here, once per frame; everything timed reads
// the scaled values. Readers of real time (a frame-rate overlay) ask for realDeltaTime.
class Time {
public:
    explicit Time(Log& log) : log_(&log) {}

    // Seconds of game time since the start (scaled).
    double gameTime() const { return gameTime_; }
    // Scaled duration of this frame in seconds; 0 while the time scale is 0.
    float deltaTime() const { return deltaTime_; }
    // Unscaled, as measured (after rejecting invalid values), for readers of real time.
    float realDeltaTime() const { return realDeltaTime_; }
    double realTime() const { return realTime_; }
    std::int64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    static constexpr float kMaximumTimeScale = 100.0f;
    // A NaN, negative or too large scale is refused with a warning. The scale outlives scenes.
    void setTimeScale(float scale);

    // The physics step in seconds (default 0.02).
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float seconds);
    // Longest game frame: one hitch must not run the simulation away (seconds, default 1/3).
    float maximumDeltaTime() const { return maximumDeltaTime_; }

    // Starts a frame of the given real duration. An invalid duration (NaN, infinite, negative)
    // is rejected with a warning and the frame takes no time.
    void beginFrame(double realSeconds);

private:
    Log* log_;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    float deltaTime_ = 0.0f;
    float realDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    std::int64_t frameCount_ = 0;
};

} // namespace lantern
