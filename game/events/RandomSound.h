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
        t.field("_as", &RandomSound::_as).field("audioClipArray", &RandomSound::audioClipArray);
    }
};

} // namespace lantern
