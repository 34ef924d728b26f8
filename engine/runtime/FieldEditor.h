#pragma once

#include "engine/core/Value.h"

#include <string>
#include <utility>
#include <vector>

namespace lantern {

class Component;

// Sets a component's fields the way tooling does (a scene editor; `lantern still --set`): each
// by its registered name from a data value, as a scene file would give it (references name
// objects by path: {"ref": "Root/Child"}, with "component" to name a type). Problems are logged
// as errors with the object, type and field: an unknown field, or a value that does not fit,
// leaves the field as it was; a list or record keeps the parts that could be read, as a scene
// load does. Afterwards the component's onValidate runs once (while not playing only for types
// that run in edit mode), whether or not every value was taken. Returns whether all were.
bool setFields(Component& component, const std::vector<std::pair<std::string, Value>>& values);

} // namespace lantern
