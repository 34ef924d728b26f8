#pragma once

namespace lantern {

class TypeRegistry;

// Registers every behaviour of the game, one line each.
void registerGameTypes(TypeRegistry& types);

} // namespace lantern
