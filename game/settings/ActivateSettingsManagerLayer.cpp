/*
 * Finds the objects on one named layer and activates them in two passes: collect references first,
 * then switch them on.
 */
#include "game/settings/ActivateSettingsManagerLayer.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TagsAndLayers.h"
#include "engine/scene/World.h"

#include <vector>

namespace lantern {

void ActivateSettingsManagerLayer::ActivateLayerObjects() {
    const int layer = engine().tags().layer("SettingsManager");
    // A negative index means the name matched no layer, so nothing is searched.
    if (layer < 0) {
        log().error("Layer 'SettingsManager' not found. Please create it in the Tags and Layers settings.");
        return;
    }
    // Collected first: activating runs callbacks that may add or remove objects mid-walk.
    std::vector<Ref<GameObject>> found;
    engine().world().forEachObject([&](GameObject& o) {
        if (o.layer() == layer)
            found.emplace_back(&o);
    });
    for (const Ref<GameObject>& o : found)
        if (o)
            o->setActive(true);
}

} // namespace lantern
