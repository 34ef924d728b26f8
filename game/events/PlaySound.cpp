/*
 * Finds the AudioSource on the first frame, then lets the first collider to enter spend the
 * trigger.
 */
#include "game/events/PlaySound.h"

#include "engine/scene/FieldProblem.h"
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
    else
        reportProblemOnce(*this, reported_, "audio", Outcome::NotDone,
                          "the object has no AudioSource; nothing is played");
    // Set even without a source, so later entries return before trying the sound again.
    alreadyPlayed = true;
}

} // namespace lantern
