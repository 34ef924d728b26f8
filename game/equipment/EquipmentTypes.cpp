/*
 * Registers the six equipment components with the type registry, passing each class together with
 * a string that spells its name. The string is a separate literal, so renaming a class leaves it
 * unchanged.
 */
#include "game/GameTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/equipment/BatteryPickup.h"
#include "game/equipment/BatteryUI.h"
#include "game/equipment/CrosshairGUI.h"
#include "game/equipment/DragRigidbodyUse.h"
#include "game/equipment/FlashlightPickup.h"
#include "game/equipment/FlashlightScript.h"

namespace lantern {

void registerEquipmentTypes(TypeRegistry& types) {
    types.add<CrosshairGUI>("CrosshairGUI");
    types.add<DragRigidbodyUse>("DragRigidbodyUse");
    types.add<FlashlightScript>("FlashlightScript");
    types.add<BatteryUI>("BatteryUI");
    types.add<FlashlightPickup>("FlashlightPickup");
    types.add<BatteryPickup>("BatteryPickup");
}

} // namespace lantern
