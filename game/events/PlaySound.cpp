/*
 * Looks up the AudioSource once on the first frame, then lets the first trigger entry play through
 * it.
 */
#include "game/events/PlaySound.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace lantern {

void PlaySound::onFirstFrame() {
    audio = Ref<AudioSource>(gameObject().getComponent<AudioSource>());
}

void PlaySound::onTriggerEnter(Collider& /*other*/) {
    if (alreadyPlayed)
        return;
    if (AudioSource* source = audio.get())
        source->playOneShot(SoundToPlay, Volume);
    else if (reported_.first("audio"))
        log().warning("PlaySound on '{}': the object has no AudioSource; nothing is played.",
                      gameObject().path());
    // Set even when no source was found, so later entries return before looking again.
    alreadyPlayed = true;
}

} // namespace lantern
