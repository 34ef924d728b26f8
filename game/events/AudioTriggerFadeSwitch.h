#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/ReportOnce.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// The ambient track of a zone (a room, a cave), on the trigger volume that marks it. The player (a
// collider tagged "Player") walking in fades the outside track out and stops it, then starts the
// zone's track silent and fades it up to full; walking out does the reverse. The two halves run
// one after the other, each over fadeDuration seconds of game time, and each crossing interrupts
// the switch in progress where it is.
class AudioTriggerFadeSwitch : public Component {
public:
    Ref<AudioSource> originalAudio; // heard outside the zone
    Ref<AudioSource> triggerAudio;  // the zone's own track
    float fadeDuration = 1.0f;      // seconds of game time per half; 0 or less jumps

    void onFirstFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void reflect(TypeBuilder<AudioTriggerFadeSwitch>& t) {
        t.describe("A zone's ambient track: the player walking in fades the outside track out and the zone's "
                   "in; walking out the reverse.");
        t.needsTag("Player").needsEnteringBody();
        using A = AudioTriggerFadeSwitch;
        t.field("originalAudio", &A::originalAudio, "the track heard outside")
            .field("triggerAudio", &A::triggerAudio, "the zone's track")
            .field("fadeDuration", &A::fadeDuration, "seconds of game time per half of the switch; 0 jumps");
        t.state("fadeCoroutine", &AudioTriggerFadeSwitch::fadeCoroutine,
                "the switch in progress, while it runs")
            .state("inTrigger", &AudioTriggerFadeSwitch::inTrigger, "the player is inside the zone");
    }

private:
    Routine SwitchAudio(Ref<AudioSource> from, Ref<AudioSource> to);
    void startSwitch(const Ref<AudioSource>& from, const Ref<AudioSource>& to);
    // Reports an unset or destroyed source once; the switch goes on without it.
    void checkSources();

    RoutineHandle fadeCoroutine; // the switch in progress, if any
    bool inTrigger = false;      // the player is inside the zone
    ReportOnce reported_;
};

} // namespace lantern
