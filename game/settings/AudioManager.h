#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// The one audio manager of the game: the first one created survives scene loads and restores the
// saved listener volume on its first frame; copies in scenes loaded later remove their objects.
class AudioManager : public Component {
public:
    // The surviving manager; reads empty once it is destroyed, so the next one created takes over.
    static inline Ref<AudioManager> instance;

    void onCreated() override;
    void onFirstFrame() override;
    void onDestroyed() override;

    static void reflect(TypeBuilder<AudioManager>& t) {
        t.describe(
            "The game's one audio manager: survives scene loads and restores the stored listener volume.");
        t.state("instance", &AudioManager::instance,
                "class-wide: the surviving manager; null before the first");
    }
};

} // namespace lantern
