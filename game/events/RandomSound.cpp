#include "game/events/RandomSound.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"

namespace lantern {

void RandomSound::onCreated() {
    _as = Ref<AudioSource>(gameObject().getComponent<AudioSource>());
}

void RandomSound::onFirstFrame() {
    // Both checks come before the draw, so a silent object takes nothing from the shared
    // generator. Each runs once per life, so each problem is logged once.
    if (audioClipArray.empty()) {
        log().warning("RandomSound on '{}': the clip list is empty; nothing is played.", gameObject().path());
        return;
    }
    AudioSource* source = _as.get();
    if (!source) {
        log().warning("RandomSound on '{}': the object has no AudioSource; nothing is played.",
                      gameObject().path());
        return;
    }
    const int index = engine().random().range(0, static_cast<int>(audioClipArray.size()));
    source->clip = audioClipArray[static_cast<std::size_t>(index)];
    source->playOneShot(source->clip, 1.0f);
}

} // namespace lantern
