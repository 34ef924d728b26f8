#pragma once

namespace lantern {

class TypeRegistry;

// Registers the engine's own component types, one line each.
void registerEngineTypes(TypeRegistry& types);

} // namespace lantern
