#include "game/events/RandomSound.h"

#include "engine/core/Random.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"

namespace lantern {

void RandomSound::onCreated() {
    _as = Ref<AudioSource>(gameObject().getComponent<AudioSource>());
}

void RandomSound::onFirstFrame() {
    // Both checks come before the draw, so a silent object takes nothing from the shared
    // generator. Each runs once per life, so each problem is logged once.
    if (audioClipArray.empty()) {
        reportProblem(*this, Outcome::NotDone, "the clip list is empty; nothing is played");
        return;
    }
    AudioSource* source = _as.get();
    if (!source) {
        reportProblem(*this, Outcome::NotDone, "the object has no AudioSource; nothing is played");
        return;
    }
    const int index = engine().random().range(0, static_cast<int>(audioClipArray.size()));
    source->clip = audioClipArray[static_cast<std::size_t>(index)];
    source->playOneShot(source->clip, 1.0f);
}

} // namespace lantern
