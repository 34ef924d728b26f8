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

// A path or name as dump lines show it: in double quotes when it holds a space.
std::string dumpQuoted(const std::string& s);

// The readings behind the script's "dump" command, one line each in a stable form:
//   dump Player/Flashlight FlashlightScript.batteryPercentage = 95.0
// Subjects: an object path with an optional reading (activeSelf, activeInHierarchy, position,
// forward, Component, Component.field, Component.enabled, mixer, material, light), or an engine
// reading (selection, timescale, scene, quality, screen, lighting, renders, store KEY). Returns false with
// `error` set when the subject is unknown.
bool dumpReadings(Engine& engine, const std::vector<std::string>& args, std::vector<std::string>& lines,
                  std::string& error);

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
