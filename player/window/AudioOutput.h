#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <vector>

namespace lantern {

class Engine;

// Makes the engine's audio record heard. The project has no sample data, so every clip sounds as
// a short tone of its own: a pitch hashed from the clip's name, the clip's length from the
// manifest (capped), a quick attack and a fading tail, at the volume it was played with times
// the listener volume. Looping sources repeat their tone while the engine says they play; a
// source that stops (or is destroyed, or starts another clip) falls silent.
//
// Samples are mixed here and queued on the device a little ahead of time (SDL_QueueAudio), so
// a frame that comes late leaves a short gap rather than stalling anything.
class AudioOutput {
public:
    static constexpr int kSampleRate = 48000;    // Hz, mono
    static constexpr float kMaxLength = 3.0f;    // seconds a tone lasts at most
    static constexpr float kLeadSeconds = 0.06f; // queued ahead of playback
    static constexpr std::size_t kMaxVoices = 32;

    // Without a device (none, or the audio subsystem fails) it carries on silent, after one
    // message on `err`.
    explicit AudioOutput(std::ostream& err);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool hasDevice() const { return device_ != 0; }

    // Once a frame, after the engine's frame: starts the sounds played since the last call, drops
    // the tones of sources that stopped, and tops the device queue up.
    void update(Engine& engine);

    // Mixes the next samples of every tone into `out` (added), advancing them.
    void mix(float* out, std::size_t samples);
    std::size_t voiceCount() const { return voices_.size(); }

    // The tone's pitch for a clip name (Hz, 220..880, stable across runs).
    static float pitchFor(std::string_view clip);

private:
    struct Voice {
        float pitch = 440.0f;    // Hz
        float volume = 1.0f;     // 0..1
        std::int64_t length = 1; // samples of one tone
        std::int64_t played = 0; // samples into the current tone
        bool loop = false;       // repeats until its source stops
        Ref<AudioSource> source; // empty for one-shots and clips played at a point
        bool fromSource = false; // follows `source`: ends when it stops
        std::string clip;        // the source's clip when it started
    };

    void start(Engine& engine, const PlayedSound& sound);
    void dropStopped();
    void fill();

    std::ostream& err_;
    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    std::size_t heard_ = 0; // Audio::playedCount() at the last update
    std::vector<Voice> voices_;
    std::vector<float> buffer_;
};

} // namespace lantern
