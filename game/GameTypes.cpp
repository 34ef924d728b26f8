#include "game/GameTypes.h"

#include "engine/scene/TypeRegistry.h"

namespace lantern {

void registerGameTypes(TypeRegistry& types) { (void)types; }

} // namespace lantern
