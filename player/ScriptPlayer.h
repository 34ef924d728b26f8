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

// Carries out an input script against a running engine: commands due at a frame apply just
// before it, except dumps, which read the state once that frame has run. Each command runs the
// handler of its entry in the command table (player/ScriptCommands.h).
class ScriptPlayer {
public:
    using Print = std::function<void(const std::string& line)>;

    explicit ScriptPlayer(InputScript script);

    // The "store" lines, written before the game starts.
    void writeStoreLines(SettingsStore& store) const;
    void beforeFrame(Engine& engine, std::int64_t frame, const Print& print);
    void afterFrame(Engine& engine, std::int64_t frame, const Print& print);
    // Every command has run, or "end" was reached.
    bool finished() const;
    bool ended() const { return state_.ended; }

private:
    bool due(const ScriptCommand& cmd, std::int64_t frame, double gameTime) const;
    // Runs the due commands of one side of the frame (dumps after it, the rest before).
    void runDue(Engine& engine, std::int64_t frame, bool afterFrame, const Print& print);

    InputScript script_;
    std::vector<bool> done_;
    ScriptState state_;
    double frameStartTime_ = 0.0;
    std::size_t remaining_ = 0;
};

} // namespace lantern
