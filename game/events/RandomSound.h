#pragma once

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

#include <vector>

namespace lantern {

// Gives its object's AudioSource a clip drawn at random from audioClipArray on the first frame
// and plays it once; nothing more for the rest of its life.
class RandomSound : public Component {
public:
    Ref<AudioSource> _as; // replaced by the source on this object when the behaviour is created
    std::vector<AudioClip> audioClipArray;

    void onCreated() override;
    void onFirstFrame() override;

    static void reflect(TypeBuilder<RandomSound>& t) {
        t.describe("Plays one clip drawn at random on its object's AudioSource at the first frame.");
        t.needsComponent("AudioSource");
        t.field("_as", &RandomSound::_as, "the source; replaced by this object's at creation")
            .field("audioClipArray", &RandomSound::audioClipArray, "the candidates");
    }
};

} // namespace lantern
