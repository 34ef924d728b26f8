/*
 * Registers the button, dropdown and event log components under the names that data uses for them.
 */
#include "engine/scene/EngineTypes.h"

#include "engine/scene/EventLog.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"

namespace lantern {

void registerEngineTypes(TypeRegistry& types) {
    types.add<Button>("Button");
    types.add<Dropdown>("Dropdown");
    types.add<EventLog>("EventLog");
}

} // namespace lantern
