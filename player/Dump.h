#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lantern {

class Audio;
class Engine;
class Overlay;
class TypeRegistry;
struct InputSettings;

// A path or name as dump lines show it: in double quotes when it holds a space.
std::string dumpQuoted(const std::string& s);

// The readings behind the script's "dump" command, one line each in a stable form:
//   dump Player/Flashlight FlashlightScript.batteryPercentage = 95.0
// Subjects: an engine reading (selection, timescale, scene, quality, screen, lighting, renders,
// renderTextures, listenerVolume, cursor, tagged TAG, store KEY, axis NAME), or an object path
// with an optional reading (its transform's, its light's, camera's, ..., exists, Component,
// Component.field, Component.enabled; docs/player.md lists them). Returns false with `error` set
// when the subject is unknown or missing.
bool dumpReadings(Engine& engine, const std::vector<std::string>& args, std::vector<std::string>& lines,
                  std::string& error);

// What is wrong with a dump's subject and reading, "" when nothing: an engine reading given the
// wrong arguments or an axis the input settings lack, an object reading that is neither a name
// dumps know nor a registered component type with that field or state. Objects are not looked
// for (a later scene may hold them).
std::string dumpProblem(const std::vector<std::string>& args, const TypeRegistry& types,
                        const InputSettings& settings);

// The frame a printed line is about, and its game time in seconds.
struct LineMoment {
    std::int64_t frame = 0;
    double gameTime = 0.0;
};

// A dump-audio line and the moment its sound started (none for the count of sounds not kept).
struct AudioLine {
    std::string text;
    std::optional<LineMoment> started;
};

// The sounds started after the first `since` of Audio::playedCount(), one line each:
//   audio pickup at (1.0, 0.5, 2.0) volume 0.75 source Player/Flashlight
// (source null for a clip played at a point). Sounds already gone from the history show as one
// line "audio (N older not kept)".
std::vector<AudioLine> dumpAudio(const Audio& audio, std::size_t since);
// This frame's overlay draw list in drawing order, one line each:
//   overlay texture crosshair rect (944.0, 524.0, 32.0, 32.0)
//   overlay label "Press E" rect (10.0, 10.0, 200.0, 20.0)
std::vector<std::string> dumpOverlay(const Overlay& overlay);

} // namespace lantern
