/*
 * Checks, stamps and stores each started sound in the history that playback reads.
 * playClipAtPoint() and AudioSource both end in record(), which uses the frame and game time last
 * given to beginFrame(), so that call has to come before the frame's sounds. Refused calls change
 * nothing and are logged once per key.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldCodec.h"

#include <algorithm>
#include <cmath>

namespace lantern {

void Audio::playClipAtPoint(const AudioClip& clip, const Vec3& point, float volume) {
    if (!clip) {
        if (log_ && reported_.first("no clip"))
            log_->warning("Audio: playClipAtPoint at {} with no clip; nothing plays.",
                          FieldCodec<Vec3>::format(point));
        return;
    }
    // Only NaN is refused for the volume; an infinite one passes and record() clamps it to 0 or 1.
    if (std::isnan(volume) || !isFinite(point)) {
        if (log_ && reported_.first("refused " + clip.name()))
            log_->warning("Audio: playClipAtPoint('{}') at {} with volume {} refused.", clip.name(),
                          FieldCodec<Vec3>::format(point), formatFloat(volume));
        return;
    }
    PlayedSound sound;
    sound.kind = PlayedSound::Kind::AtPoint;
    sound.clip = clip.name();
    sound.position = point;
    sound.volume = volume;
    record(std::move(sound));
}

void Audio::setListenerVolume(float volume) {
    if (!std::isnan(volume))
        listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

// Called on each successful setFloat(), so the search by address keeps a mixer from being listed
// twice.
void Audio::noteMixer(AudioMixer& mixer) {
    std::erase_if(mixers_, [](const Ref<AudioMixer>& m) { return !m; });
    if (std::find(mixers_.begin(), mixers_.end(), &mixer) == mixers_.end())
        mixers_.emplace_back(&mixer);
}

void Audio::record(PlayedSound sound) {
    if (std::isnan(sound.volume)) {
        if (log_ && reported_.first("record " + sound.clip))
            log_->warning("Audio: '{}' from '{}' with volume NaN not recorded.", sound.clip, sound.source);
        return;
    }
    sound.volume = std::clamp(sound.volume, 0.0f, 1.0f);
    sound.frame = frame_;
    sound.gameTime = gameTime_;
    played_.push_back(std::move(sound));
    ++playedCount_;
    // playedCount_ is not reduced here: after 1030 sounds with no clearHistory(), it reads 1030
    // while played_ holds the latest 1024.
    while (played_.size() > historyLimit)
        played_.pop_front();
}

} // namespace lantern
