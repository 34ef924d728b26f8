#pragma once

#include "engine/core/Problem.h"
#include "engine/files/FileLimits.h"
#include "engine/files/internal/SceneListReader.h"

#include <filesystem>
#include <vector>

namespace lantern {

class Engine;
class Log;

// Reads and builds every scene of the list found when the manifest was read, each of its templates
// once, into `engine` (configured by the project, writing to `log`), without bringing anything up,
// and returns every problem found: the files', the lighting's, and what the engine logged while
// building (named after the file).
std::vector<Problem> checkSceneFiles(const std::filesystem::path& folder,
                                     const std::vector<SceneListEntry>& scenes, const FileLimits& limits,
                                     Engine& engine, Log& log);

} // namespace lantern
