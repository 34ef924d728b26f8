/*
 * Swaps two audio sources as the Player enters and leaves a trigger zone: one fades out and is
 * stopped, then the other restarts and rises to full volume. The first frame sets the outside
 * state, inTrigger remembers the side, and both trigger handlers go through startSwitch, which
 * keeps a single fade routine running.
 */
#include "game/events/AudioTriggerFadeSwitch.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace lantern {

void AudioTriggerFadeSwitch::onFirstFrame() {
    checkSources();
    if (AudioSource* outside = originalAudio.get()) {
        outside->volume = 1.0f;
        outside->setEnabled(true);
        outside->play();
    }
    if (AudioSource* zone = triggerAudio.get()) {
        zone->volume = 0.0f;
        zone->setEnabled(false);
    }
}

void AudioTriggerFadeSwitch::onTriggerEnter(Collider& other) {
    // Testing inTrigger makes a repeated enter harmless; without it the fade would start over.
    if (!other.gameObject().compareTag("Player") || inTrigger)
        return;
    inTrigger = true;
    startSwitch(originalAudio, triggerAudio);
}

void AudioTriggerFadeSwitch::onTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag("Player") || !inTrigger)
        return;
    inTrigger = false;
    startSwitch(triggerAudio, originalAudio);
}

void AudioTriggerFadeSwitch::startSwitch(const Ref<AudioSource>& from, const Ref<AudioSource>& to) {
    checkSources();
    // Volumes and playback stay where the interrupted switch left them.
    if (fadeCoroutine.valid())
        stopRoutine(fadeCoroutine);
    // The old routine has to be stopped first, or two fades would write the same volumes in turn.
    fadeCoroutine = startRoutine(SwitchAudio(from, to), "SwitchAudio");
}

void AudioTriggerFadeSwitch::checkSources() {
    requireReference(*this, reported_, originalAudio, "originalAudio", Outcome::NotDone,
                     "the zone switches without it");
    requireReference(*this, reported_, triggerAudio, "triggerAudio", Outcome::NotDone,
                     "the zone switches without it");
}

// The halves run one after the other, so with a fadeDuration of 2 s a full switch takes about 4 s.
// A source that is not playing skips the fade-out.
Routine AudioTriggerFadeSwitch::SwitchAudio(Ref<AudioSource> from, Ref<AudioSource> to) {
    // Sources are looked up again after every wait: one destroyed meanwhile ends its half.
    if (from && from->isPlaying()) {
        const float startVolume = from->volume;
        for (float t = 0.0f; t < fadeDuration && from;) {
            // Scales from the current volume, so a source caught at 0.5 continues down without a
            // jump and is at 0.25 halfway through.
            from->volume = startVolume + (0.0f - startVolume) * std::clamp(t / fadeDuration, 0.0f, 1.0f);
            t += engine().time().deltaTime(); // scaled: a paused game holds the fade
            co_await nextFrame();
        }
        // The last step in the loop used a t below fadeDuration, so the volume is set to exactly 0
        // here. A fadeDuration of 0 skips both loops and lands directly on the end values.
        if (AudioSource* source = from.get()) {
            source->volume = 0.0f;
            source->stop();
            source->setEnabled(false);
        }
    }
    if (!to)
        co_return;
    to->setEnabled(true);
    to->volume = 0.0f;
    to->play(); // from the start of its clip, also when it was still playing
    for (float t = 0.0f; t < fadeDuration && to;) {
        to->volume = std::clamp(t / fadeDuration, 0.0f, 1.0f);
        t += engine().time().deltaTime();
        co_await nextFrame();
    }
    if (AudioSource* source = to.get())
        source->volume = 1.0f;
}

} // namespace lantern
