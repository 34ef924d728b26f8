#pragma once

#include "player/InputScript.h"
#include "player/ScriptCommands.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lantern {

class Engine;
class SettingsStore;

// Carries out an input script against a running engine: commands due at a frame act in it, once
// its clock has stepped (at its game time, as the frame's key and pointer events), except dumps,
// which read the state once that frame has run. Each command runs the
// handler of its entry in the command table (player/ScriptCommands.h). The commands are kept in
// the order they come due, so a frame costs only the commands due in it.
class ScriptPlayer {
public:
    using Print = ScriptPrint;

    explicit ScriptPlayer(InputScript script);

    // The "store" lines, written before the game starts.
    void writeStoreLines(SettingsStore& store) const;
    // Before engine.frame(): hands the frame's actions to the engine's frame start.
    void beforeFrame(Engine& engine, std::int64_t frame, const Print& print);
    void afterFrame(Engine& engine, std::int64_t frame, const Print& print);
    // Every command has run, or "end" was reached.
    bool finished() const;
    // "at ... end" was reached, or every command has run under a line "end".
    bool ended() const { return state_.ended || (script_.endsAfterLast() && remaining_ == 0); }

private:
    // The timed commands of one side of the frame (before it, or the dumps after it) as indices
    // into the script: those at a frame by frame, those at a game time by time, each in file
    // order within a moment; the ones before `next` have run.
    struct Queue {
        std::vector<std::size_t> byFrame;
        std::vector<std::size_t> byTime;
        std::size_t frameNext = 0;
        std::size_t timeNext = 0;
    };

    // Runs the due commands of one side of the frame, in file order.
    void runDue(Engine& engine, std::int64_t frame, Queue& queue, const Print& print);

    InputScript script_;
    Queue before_;
    Queue after_;
    ScriptState state_;
    double frameStartTime_ = 0.0;
    std::size_t remaining_ = 0;
};

} // namespace lantern
