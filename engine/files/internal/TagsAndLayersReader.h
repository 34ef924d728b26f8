#pragma once

#include "engine/core/Problem.h"
#include "engine/core/Value.h"

#include <string>
#include <utility>
#include <vector>

namespace lantern {

// Reads the manifest's "tags" member: a list of tag names, each listed once.
std::vector<std::string> readTags(const Value& v, FileProblems& problems);

// Reads the manifest's "layers" member: an object of layer index ("8") to name. The built-in
// layers keep their names, and a name belongs to one layer.
std::vector<std::pair<int, std::string>> readLayers(const Value& v, FileProblems& problems);

} // namespace lantern
