/*
 * Hands the stored graphics level, or the default if none is stored, to the quality settings.
 */
#include "game/settings/QualityLoader.h"

#include "engine/app/QualitySettings.h"
#include "engine/runtime/Engine.h"
#include "engine/store/SettingsStore.h"

namespace lantern {

void QualityLoader::onCreated() {
    engine().quality().setLevel(engine().store().getInt(kStoreKey, kDefaultLevel), true);
}

} // namespace lantern
