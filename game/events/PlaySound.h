#pragma once

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// A one-shot sound on a trigger volume: the first body of any kind that enters plays SoundToPlay
// once on this object's AudioSource, and the trigger is spent. A designer silences it by
// presetting alreadyPlayed.
class PlaySound : public Component {
public:
    AudioClip SoundToPlay;
    float Volume = 0.0f; // volume scale of the one-shot
    bool alreadyPlayed = false;

    void onFirstFrame() override;
    void onTriggerEnter(Collider& other) override;

    static void reflect(TypeBuilder<PlaySound>& t) {
        t.describe("A one-shot sound on a trigger volume: the first body that enters plays it once.");
        t.needsEnteringBody().needsComponent("AudioSource");
        t.field("SoundToPlay", &PlaySound::SoundToPlay, "the clip")
            .field("Volume", &PlaySound::Volume, "volume scale of the one-shot, 0..1")
            .field("alreadyPlayed", &PlaySound::alreadyPlayed, "true: spent, plays nothing");
        t.state("audio", &PlaySound::audio, "the audio source on this object, taken on the first frame");
    }

private:
    Ref<AudioSource> audio; // on this behaviour's own object
    ReportOnce reported_;
};

} // namespace lantern
