#include "game/events/ShowQuest2.h"

#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/World.h"

namespace lantern {

namespace {

// Louder than the source's own volume on purpose; the audio layer clamps what is played.
constexpr float kAnnouncementVolumeScale = 5.0f;

bool isPlayer(const Collider& other) {
    return other.gameObject().compareTag("Player");
}

} // namespace

void ShowQuest2::onFirstFrame() {
    audio = Ref<AudioSource>(gameObject().getComponent<AudioSource>());
    // Named once here; later a missing object is skipped in silence, as showQuest is meant to be
    // gone after the first exit.
    if (GameObject* quest = requireReference(*this, reported_, showQuest, "showQuest", Outcome::NotDone,
                                             "nothing is announced"))
        quest->setActive(false);
    if (GameObject* panel = requireReference(*this, reported_, questUI, "questUI", Outcome::NotDone,
                                             "no quest panel is shown"))
        panel->setActive(false);
}

void ShowQuest2::onTriggerEnter(Collider& other) {
    if (!isPlayer(other) || alreadyPlayed || entered)
        return;
    if (GameObject* panel = questUI.get())
        panel->setActive(true);
    if (GameObject* quest = showQuest.get())
        quest->setActive(true);
    if (AudioSource* source = audio.get())
        source->playOneShot(sound, kAnnouncementVolumeScale);
    else
        reportProblemOnce(*this, reported_, "audio", Outcome::NotDone,
                          "the object has no AudioSource; the quest sound is not played");
    entered = true;
    alreadyPlayed = true;
}

void ShowQuest2::onTriggerExit(Collider& other) {
    if (!isPlayer(other))
        return;
    if (GameObject* quest = showQuest.get())
        engine().world().destroy(*quest);
    if (GameObject* panel = questUI.get())
        panel->setActive(false);
}

} // namespace lantern
