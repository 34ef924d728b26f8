/*
 * Fills one type registry with the game's behaviours by handing it to each folder's own
 * registration function in turn.
 */
#include "game/GameTypes.h"

namespace lantern {

void registerGameTypes(TypeRegistry& types) {
    registerFlowTypes(types);
    registerEquipmentTypes(types);
    registerCombatTypes(types);
    registerControlsTypes(types);
    registerSettingsTypes(types);
    registerLocalizationTypes(types);
    registerAdsTypes(types);
    registerEventsTypes(types);
}

} // namespace lantern
