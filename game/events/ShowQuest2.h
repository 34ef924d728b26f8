#pragma once

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// A one-shot quest announcement on a trigger volume. The first "Player" entry shows the panel and
// the announcement and plays the sound; the first "Player" exit destroys the announcement, and
// every later exit only hides the panel again. It never re-arms.
class ShowQuest2 : public Component {
public:
    Ref<GameObject> questUI;   // the quest panel
    Ref<GameObject> showQuest; // shown with the panel, destroyed when the player leaves
    AudioClip sound;           // played when the quest is shown

    void onFirstFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void reflect(TypeBuilder<ShowQuest2>& t) {
        t.describe("A one-shot quest announcement on a trigger volume: the first \"Player\" entry shows it "
                   "with a sound, the first exit removes it.");
        t.needsTag("Player").needsEnteringBody();
        t.field("questUI", &ShowQuest2::questUI, "the quest panel")
            .field("showQuest", &ShowQuest2::showQuest, "the announcement, destroyed when the player leaves")
            .field("sound", &ShowQuest2::sound, "played on the entry");
        t.state("entered", &ShowQuest2::entered, "the player has entered once")
            .state("alreadyPlayed", &ShowQuest2::alreadyPlayed, "the announcement sound has played")
            .state("audio", &ShowQuest2::audio, "the audio source on this object, taken on the first frame");
    }

private:
    bool entered = false;
    bool alreadyPlayed = false;
    Ref<AudioSource> audio; // on this behaviour's own object
    ReportOnce reported_;
};

} // namespace lantern
