/*
 * Adds the settings components to the type registry, pairing each class with the text name it is
 * looked up by. Each string equals its class name, but nothing ties the two together: renaming a
 * class leaves the string as it is, while changing a string changes the name that scene files have
 * to use.
 */
#include "game/GameTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/settings/ActivateSettingsManagerLayer.h"
#include "game/settings/AudioManager.h"
#include "game/settings/Force60FPS.h"
#include "game/settings/GraphicsSettingsUI.h"
#include "game/settings/InGameProfiler.h"
#include "game/settings/MobileResolutionScaler.h"
#include "game/settings/QualityLoader.h"
#include "game/settings/SettingsMenu.h"
#include "game/settings/TargetFrameRate.h"
#include "game/settings/VolumeControl.h"

namespace lantern {

void registerSettingsTypes(TypeRegistry& types) {
    types.add<MobileResolutionScaler>("MobileResolutionScaler");
    types.add<Force60FPS>("Force60FPS");
    types.add<TargetFrameRate>("TargetFrameRate");
    types.add<InGameProfiler>("InGameProfiler");
    types.add<SettingsMenu>("SettingsMenu");
    types.add<GraphicsSettingsUI>("GraphicsSettingsUI");
    types.add<QualityLoader>("QualityLoader");
    types.add<ActivateSettingsManagerLayer>("ActivateSettingsManagerLayer");
    types.add<VolumeControl>("VolumeControl");
    types.add<AudioManager>("AudioManager");
}

} // namespace lantern
