#pragma once

#include <string>
#include <vector>

namespace lantern {

class Engine;

// The readings behind the script's "dump" command, one line each in a stable form:
//   dump Player/Flashlight FlashlightScript.batteryPercentage = 95.0
// Subjects: an object path with an optional reading (activeSelf, activeInHierarchy, position,
// forward, Component, Component.field, Component.enabled), or an engine reading (selection,
// timescale, scene, store KEY). Returns false with `error` set when the subject is unknown.
bool dumpReadings(Engine& engine, const std::vector<std::string>& args, std::vector<std::string>& lines,
                  std::string& error);

} // namespace lantern
