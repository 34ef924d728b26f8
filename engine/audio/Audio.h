#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ReportOnce.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

class AudioMixer;
class AudioSource;
class Log;

// One clip started, as tests and the window see it.
struct PlayedSound {
    enum class Kind { Source, OneShot, AtPoint };
    Kind kind = Kind::Source;
    std::string clip;   // asset name
    std::string source; // object path of the source; "" for AtPoint
    Vec3 position{0.0f};
    float volume = 1.0f;     // 0..1, after clamping and scaling (the listener volume applies on playback)
    std::int64_t frame = 0;  // the frame it started in
    double gameTime = 0.0;   // game seconds at that frame
    Ref<AudioSource> origin; // the source that played it, for playback to follow; empty for AtPoint
};

// The audio state: what was started, and the clock that playing sources run on. Nothing is heard
// here; a window plays the record. The record keeps the latest `historyLimit` entries (the
// total count keeps counting), so a long run does not grow without bound.
class Audio {
public:
    static constexpr std::size_t historyLimit = 1024;

    // A one-shot at a world point, not tied to any object.
    void playClipAtPoint(const AudioClip& clip, const Vec3& point, float volume = 1.0f);

    const std::deque<PlayedSound>& played() const { return played_; }
    std::size_t playedCount() const { return playedCount_; }
    void clearHistory() { played_.clear(); }

    // Global listener volume 0..1 (clamped; NaN ignored).
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);

    // Mixers whose parameters were set, for playback to apply (one never set changes nothing).
    // AudioMixer notes itself; destroyed ones drop out.
    void noteMixer(AudioMixer& mixer);
    const std::vector<Ref<AudioMixer>>& mixers() const { return mixers_; }

    // Engine side: real seconds since start, the frame and its game time, for the record and for
    // playing times.
    void beginFrame(double realTime, std::int64_t frame, double gameTime) {
        realTime_ = realTime;
        frame_ = frame;
        gameTime_ = gameTime;
    }
    double realTime() const { return realTime_; }
    std::int64_t frame() const { return frame_; }
    // Stamps the sound with the frame and its game time and clamps its volume to 0..1 (a NaN volume is
    // dropped).
    void record(PlayedSound sound);
    // Where refused calls are reported; without one they are refused silently.
    void setLog(Log& log) { log_ = &log; }

private:
    Log* log_ = nullptr;
    ReportOnce reported_;
    std::deque<PlayedSound> played_;
    std::vector<Ref<AudioMixer>> mixers_;
    std::size_t playedCount_ = 0;
    float listenerVolume_ = 1.0f;
    double realTime_ = 0.0;
    std::int64_t frame_ = 0;
    double gameTime_ = 0.0;
};

} // namespace lantern
