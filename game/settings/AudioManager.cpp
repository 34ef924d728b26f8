#include "game/settings/AudioManager.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/settings/VolumeControl.h"

namespace lantern {

void AudioManager::onCreated() {
    if (instance && instance.get() != this) {
        // At once, so that the copy never has a first frame to apply the volume again.
        engine().world().destroyNow(gameObject());
        return;
    }
    instance = this;
    engine().world().keepAcrossLoads(gameObject());
}

void AudioManager::onFirstFrame() {
    if (instance.get() != this)
        return;
    VolumeControl::LoadSavedVolume(engine());
}

void AudioManager::onDestroyed() {
    if (instance.get() == this)
        instance.reset();
}

} // namespace lantern
