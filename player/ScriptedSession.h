#pragma once

#include "player/HeadlessRun.h"
#include "player/ScriptPlayer.h"
#include "player/Session.h"

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace lantern {

// The exit status of `run --strict` (and `play --strict`) when the run logged an error.
inline constexpr int kStrictFailure = 3;

// Whether a frame time given on the command line is usable (0 to 3600 seconds); says so on
// `err` when it is not.
bool checkFrameTime(double dt, std::ostream& err);

// What `lantern run` and `lantern play` share: the session of the options with its input script,
// if any. Every engine log line and every dump goes to `out` as "frame N t=SECONDS LEVEL TEXT"
// (a dump has no level).
class ScriptedSession {
public:
    // Reads the script, opens the session, checks the script's names against the project (keys,
    // buttons, axes, component types, operations and their arguments, fields), writes its "store"
    // lines into the store and starts printing. Problems with the script or the project go to
    // `err`; nullptr when it cannot run.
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

    // Log lines of those levels printed so far.
    int warnings() const { return counts_->warnings; }
    int errors() const { return counts_->errors; }
    // The line every run ends with, on `err`: frames run, game time, real time since the session
    // opened, and the counts of warning and error lines. Returns the exit status `status`, or
    // under `strict` kStrictFailure when an error was logged (a scene that failed to load among
    // them).
    int finish(int status, bool strict, std::ostream& err);

private:
    struct Counts {
        int warnings = 0;
        int errors = 0;
    };
    explicit ScriptedSession(std::ostream& out) : out_(&out) {}
    void print(const std::string& text, std::optional<LineMoment> at);

    std::ostream* out_;
    std::shared_ptr<Counts> counts_ = std::make_shared<Counts>(); // shared with the log's sink
    std::chrono::steady_clock::time_point opened_ = std::chrono::steady_clock::now();
    std::optional<ScriptPlayer> player_;
    std::unique_ptr<Session> session_;
};

} // namespace lantern
