#pragma once

#include "engine/app/Screen.h"
#include "engine/core/Problem.h"
#include "engine/core/Value.h"

#include <optional>
#include <string>
#include <vector>

namespace lantern {

// The manifest's "display" member as read: the display's modes and the one in use.
struct DisplayModes {
    ScreenMode current;
    std::vector<ScreenMode> modes;
};

// Reads "display": {"modes": [[width, height, refresh rate], ...], "current": index}. A bad mode
// is left out (and "current" counts the entries as written); nullopt when no mode is usable.
std::optional<DisplayModes> readDisplay(const Value& v, FileProblems& problems);

// The manifest's "quality" member as read.
struct QualityLevels {
    std::optional<std::vector<std::string>> levels; // the engine's own names when absent
    std::optional<int> startLevel;                  // the highest level when absent
};

// Reads "quality": {"levels": [names], "default": index}. A bad name keeps its place as
// "Level <i>"; nullopt when the value is not an object or the list is unusable.
std::optional<QualityLevels> readQuality(const Value& v, FileProblems& problems);

} // namespace lantern
