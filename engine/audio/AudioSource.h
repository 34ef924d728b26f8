#pragma once

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

#include <string_view>

namespace lantern {

// Plays clips at its object's position. A played clip counts as playing for its length in real
// time (audio does not follow the game time scale), for ever when looping. Only a live source
// plays: disabling it or deactivating its object stops it. Every start is recorded by Audio.
class AudioSource : public Component {
public:
    AudioClip clip;
    float volume = 1.0f; // 0..1; values outside are clamped when played
    bool loop = false;
    bool playOnAwake = false;

    // Restarts `clip` from its start.
    void play();
    void stop();
    // Its clip or a one-shot is playing.
    bool isPlaying() const;
    // Its own clip (play()) is playing, one-shots aside.
    bool isPlayingClip() const;
    // Plays `oneShot` once over whatever is playing, at volume * volumeScale.
    void playOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    // Where its clip is, in seconds from its start (a looping clip starts again at its length);
    // 0 when stopped or ended.
    float time() const;

    void onEnabled() override;
    void onDisabled() override;

    static void reflect(TypeBuilder<AudioSource>& t) {
        t.describe("Plays clips at its object's position, for the clip's length in real time (or for ever "
                   "when looping); only a live source plays.");
        t.field("clip", &AudioSource::clip, "the clip Play starts")
            .field("volume", &AudioSource::volume, "0..1, clamped when played")
            .field("loop", &AudioSource::loop, "true: plays until stopped")
            .field("playOnAwake", &AudioSource::playOnAwake, "true: starts the clip when it becomes live")
            .operation("Play", &AudioSource::play, "starts clip from its beginning")
            .operation("Stop", &AudioSource::stop, "stops what plays")
            .state("isPlaying", &AudioSource::isPlaying, "its clip or a one-shot is playing")
            .state("time", &AudioSource::time, "seconds into its clip, 0 when stopped");
    }

private:
    friend class Audio;
    // Whether a start may go ahead: live, with a clip and a usable volume; logs once if not.
    bool canStart(const AudioClip& what, float scale, std::string_view call);
    void start(PlayedSound::Kind kind, const AudioClip& what, float scale);

    double startedAt_ = -1.0;     // real time of play(), -1 when stopped
    float playingLength_ = 0.0f;  // seconds, of the clip play() started
    double oneShotsUntil_ = -1.0; // real time the last one-shot ends
    ReportOnce reported_;
};

} // namespace lantern
