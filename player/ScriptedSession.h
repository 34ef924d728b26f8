#pragma once

#include "player/HeadlessRun.h"
#include "player/ScriptPlayer.h"
#include "player/Session.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace lantern {

// Whether a frame time given on the command line is usable (0 to 3600 seconds); says so on
// `err` when it is not.
bool checkFrameTime(double dt, std::ostream& err);

// What `lantern run` and `lantern play` share: the session of the options with its input script,
// if any. Every engine log line and every dump goes to `out` as "frame N t=SECONDS LEVEL TEXT"
// (a dump has no level).
class ScriptedSession {
public:
    // Reads the script (its "store" lines written into the store), opens the session and starts
    // printing. Problems with the script or the project go to `err`; nullptr when it cannot run.
    static std::unique_ptr<ScriptedSession> open(const RunOptions& options, std::ostream& out,
                                                 std::ostream& err);
    ScriptedSession(const ScriptedSession&) = delete;
    ScriptedSession& operator=(const ScriptedSession&) = delete;

    Session& session() { return *session_; }
    Engine& engine() { return session_->engine(); }
    bool scripted() const { return player_.has_value(); }
    // The script has run every command, or reached "end"; false without a script.
    bool scriptFinished() const { return player_ && player_->finished(); }
    // The script reached "end"; false without a script.
    bool scriptEnded() const { return player_ && player_->ended(); }

    // Around `engine().frame(...)` of frame `frame` (counted from 1); nothing without a script.
    void beforeFrame(std::int64_t frame);
    void afterFrame(std::int64_t frame);

private:
    ScriptedSession(std::ostream& out, std::optional<ScriptPlayer> player)
        : out_(&out), player_(std::move(player)) {}
    void print(const std::string& text);

    std::ostream* out_;
    std::optional<ScriptPlayer> player_;
    std::unique_ptr<Session> session_;
};

} // namespace lantern
