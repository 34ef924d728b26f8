#pragma once

#include "player/InputScript.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lantern {

class Engine;
class SettingsStore;

// Carries out an input script against a running engine: commands due at a frame apply just
// before it, except dumps, which read the state once that frame has run.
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
    bool ended() const { return ended_; }

private:
    bool due(const ScriptCommand& cmd, std::int64_t frame, double gameTime) const;
    void execute(Engine& engine, const ScriptCommand& cmd, const Print& print);
    void fail(Engine& engine, const ScriptCommand& cmd, const std::string& what);

    InputScript script_;
    std::vector<bool> done_;
    std::vector<std::string> pendingReleases_; // from "tap": released before the next frame
    double frameStartTime_ = 0.0;
    std::size_t audioDumped_ = 0; // Audio::playedCount() at the last dump-audio
    std::size_t remaining_ = 0;
    bool ended_ = false;
};

} // namespace lantern
