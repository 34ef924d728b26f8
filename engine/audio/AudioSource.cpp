/*
 * Tracks playback by comparing stored times with Audio's real-time clock, with no per-frame
 * update. play() stores a start time and a length, playOneShot() stores an end time, and the
 * queries work out the rest when asked. Both pass canStart() before changing any state, then
 * start() hands the sound to Audio's record. Disabling the source goes through stop(), which
 * forgets its clip and its one-shots alike.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace lantern {

bool AudioSource::canStart(const AudioClip& what, float scale, std::string_view call) {
    const std::string path = gameObject().path();
    if (!live()) {
        // A source its object's teardown switched off: what the teardown sets off (a trigger's
        // exit reaction) is no mistake of the game's, and nothing plays.
        if (gameObject().destroying())
            return false;
        // The key includes the call's name, so play() and playOneShot() each get their own report.
        if (reported_.first(fmt::format("{} inactive", call)))
            log().warning("AudioSource on '{}': {}() on a disabled or inactive source; nothing plays.", path,
                          call);
        return false;
    }
    if (!what) {
        if (reported_.first(fmt::format("{} no clip", call)))
            log().warning("AudioSource on '{}': {}() with no clip; nothing plays.", path, call);
        return false;
    }
    if (std::isnan(volume) || std::isnan(scale)) {
        if (reported_.first(fmt::format("{} volume", call)))
            log().warning("AudioSource on '{}': {}() of '{}' with a NaN volume refused.", path, call,
                          what.name());
        return false;
    }
    return true;
}

void AudioSource::start(PlayedSound::Kind kind, const AudioClip& what, float scale) {
    PlayedSound sound;
    sound.kind = kind;
    sound.clip = what.name();
    sound.source = gameObject().path();
    sound.position = transform().position();
    // Clamped before scaling, so volume 2 with scale 0.5 gives 0.5, not 1. A product above 1 is
    // clamped again in record().
    sound.volume = std::clamp(volume, 0.0f, 1.0f) * scale;
    sound.origin = this;
    service<Audio>().record(std::move(sound));
}

void AudioSource::play() {
    if (!canStart(clip, 1.0f, "play"))
        return;
    startedAt_ = service<Audio>().realTime();
    // Kept apart from `clip`, so assigning another clip during playback does not move the end of
    // this one.
    playingLength_ = clip.length();
    start(PlayedSound::Kind::Source, clip, 1.0f);
}

void AudioSource::stop() {
    startedAt_ = -1.0;
    oneShotsUntil_ = -1.0;
}

bool AudioSource::isPlaying() const {
    return isPlayingClip() || (live() && service<Audio>().realTime() < oneShotsUntil_);
}

bool AudioSource::isPlayingClip() const {
    if (!live() || startedAt_ < 0.0)
        return false;
    return loop || service<Audio>().realTime() - startedAt_ < playingLength_;
}

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!canStart(oneShot, volumeScale, "playOneShot"))
        return;
    const double now = service<Audio>().realTime();
    // The later end wins: with one-shots running until 10, a 1 s one-shot started at 5 leaves the
    // end at 10.
    oneShotsUntil_ = std::max(oneShotsUntil_, now + oneShot.length());
    start(PlayedSound::Kind::OneShot, oneShot, volumeScale);
}

float AudioSource::time() const {
    if (startedAt_ < 0.0 || !live())
        return 0.0f;
    const double elapsed = service<Audio>().realTime() - startedAt_;
    if (!loop && elapsed >= playingLength_)
        return 0.0f; // it has ended
    // A looping 3 s clip reads 1.5 after 7.5 s. Zero length is excluded because fmod by 0 gives
    // NaN.
    if (loop && playingLength_ > 0.0f)
        return static_cast<float>(std::fmod(elapsed, static_cast<double>(playingLength_)));
    return static_cast<float>(elapsed);
}

void AudioSource::onEnabled() {
    if (playOnAwake)
        play();
}

void AudioSource::onDisabled() {
    stop();
}

} // namespace lantern
