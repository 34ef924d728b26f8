#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "player/window/SoundBank.h"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace lantern {

class Engine;
class Listener;

// Makes the engine's audio heard through SDL_mixer. Every sound the engine records starts a voice
// on a mixer channel of its own, playing its clip's file (SoundBank); then, once a frame, each
// voice follows the engine's state:
// - A source's sound follows its source's position and volume (a fade is heard as it runs). It
//   ends with it: stopping, disabling or destroying the source, or giving it another clip, fades
//   the sound out over kFadeMs. A looping sound plays on until then; a sound that is not looping
//   plays to its end. A one-shot ends early only when its source stops playing altogether.
// - A clip played at a point stays at that point and plays to its end.
// - Each is heard at its volume x the listener volume x the gain of every mixer's exposed
//   "volume" parameter (AudioMixer::volumeGain) x the rolloff of its distance, panned to its side
//   (engine/audio/Listener.h for both). The listener is the main camera's transform; with no
//   main camera, sounds are heard at full level and centred.
// Without a device the game goes on silent: nothing is decoded or played.
class AudioOutput {
public:
    static constexpr int kSampleRate = 48000; // Hz, stereo
    static constexpr int kChannels = 32;      // sounds heard at once; the oldest gives way
    static constexpr int kFadeMs = 10;        // a sound cut short fades rather than clicks

    // A sound being heard, and the levels last handed to its mixer channel.
    struct Voice {
        std::string clip;
        PlayedSound::Kind kind = PlayedSound::Kind::Source;
        int channel = -1;
        SoundBank::Chunk chunk;
        Ref<AudioSource> source;
        bool follows = false; // ends early when its source stops; false once it runs its course
        bool loop = false;
        bool ending = false; // fading out; its channel frees when done
        float volume = 1.0f; // as recorded
        Vec3 position{0.0f}; // last known
        double startedAt = 0.0;
        float length = 0.0f; // seconds, the clip's
        float gain = 0.0f;   // 0..1: everything above but the pan
        float pan = 0.0f;    // -1..1
        int mixVolume = -1;  // 0..MIX_MAX_VOLUME
        int left = -1;       // 0..255
        int right = -1;      // 0..255
    };

    // Opens the default sound device. Without one (none, or the audio subsystem fails) it says so
    // in one line on `err` and stays silent; the sound library's own lines are held back.
    explicit AudioOutput(std::ostream& err);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool hasDevice() const { return open_; }

    // Once a frame, after the engine's frame: frees the channels that finished, starts the sounds
    // played since the last call, and sets every voice's levels.
    void update(Engine& engine);

    const std::vector<Voice>& voices() const { return voices_; }
    const SoundBank& bank() const { return bank_; }

private:
    void start(Engine& engine, const PlayedSound& sound, const std::optional<Listener>& listener,
               float scale);
    int freeChannel();
    void follow(Voice& voice, double now);
    void fadeOut(Voice& voice);
    void apply(Voice& voice, const std::optional<Listener>& listener, float scale);

    std::ostream& err_;
    bool subsystem_ = false;
    bool open_ = false;
    std::size_t heard_ = 0; // Audio::playedCount() at the last update
    std::vector<Voice> voices_;
    SoundBank bank_;
};

} // namespace lantern
