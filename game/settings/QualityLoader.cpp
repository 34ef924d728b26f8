/*
 * Passes the stored quality level to the engine as soon as the component is created.
 */
#include "game/settings/QualityLoader.h"

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"

namespace lantern {

void QualityLoader::onCreated() {
    engine().quality().setLevel(engine().store().getInt("GraphicsQuality", 2), true);
}

} // namespace lantern
