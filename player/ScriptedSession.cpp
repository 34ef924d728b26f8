/*
 * Runs a session with an optional input script and prints its log lines and dumps with a frame and
 * time stamp. The script is parsed before the project opens, then its names are checked against
 * the engine, and only then does a player exist and write to the store. The caller puts
 * beforeFrame and afterFrame around each engine frame and ends with finish, which reads the counts
 * kept by the log sink.
 */
#include "player/ScriptedSession.h"
#include "engine/core/Time.h"
#include "player/ScriptCheck.h"

#include <fmt/format.h>

#include <fstream>
#include <ostream>
#include <sstream>

namespace lantern {

namespace {

// Frame 12 at 0.2 s gives "frame 12 t=0.200".
std::string stamp(std::int64_t frame, double gameTime) {
    return fmt::format("frame {} t={:.3f}", frame, gameTime);
}

std::optional<InputScript> readScript(const std::filesystem::path& path, std::ostream& err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << "error: cannot read script '" << path.string() << "'\n";
        return std::nullopt;
    }
    std::stringstream text;
    // An empty file sets the fail bit of `text`, yet str() still returns "", so the parser gets an
    // empty script and not a read error.
    text << in.rdbuf();
    std::vector<std::string> errors;
    auto script = InputScript::parse(text.str(), path.string(), errors);
    for (const auto& e : errors)
        err << "error: " << e << '\n';
    return script;
}

} // namespace

bool checkFrameTime(double dt, std::ostream& err) {
    // NaN fails both comparisons, so it is refused like a value out of range.
    if (dt >= 0.0 && dt <= 3600.0)
        return true;
    err << "error: --dt must be between 0 and 3600 seconds\n";
    return false;
}

std::unique_ptr<ScriptedSession> ScriptedSession::open(const RunOptions& options, std::ostream& out,
                                                       std::ostream& err) {
    std::optional<InputScript> script;
    if (options.script) {
        script = readScript(*options.script, err);
        if (!script)
            return nullptr;
    }
    std::unique_ptr<ScriptedSession> run(new ScriptedSession(out));
    // The sink holds its own share of the counts, so it can still count lines logged while the
    // session is being destroyed. It keeps `out` by reference, so that stream must outlive the
    // session.
    auto printLine = [&out, counts = run->counts_](const LogLine& line) {
        counts->warnings += line.level == LogLevel::Warning;
        counts->errors += line.level == LogLevel::Error;
        out << stamp(line.frame, line.gameTime) << ' ' << logLevelName(line.level) << ' ' << line.text
            << '\n';
    };
    run->session_ =
        Session::open({options.project, options.store, options.seed, printLine, options.files}, err);
    if (!run->session_)
        return nullptr;
    if (script) {
        std::vector<std::string> errors;
        checkScriptNames(*script, run->engine(), errors);
        for (const auto& e : errors)
            err << "error: " << e << '\n';
        if (!errors.empty())
            return nullptr;
        // Nothing has started the session yet, so these values are in the store before
        // Session::start() loads the first scene.
        run->player_.emplace(std::move(*script));
        run->player_->writeStoreLines(run->session_->store());
    }
    return run;
}

int ScriptedSession::finish(int status, bool strict, std::ostream& err) {
    out_->flush();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - opened_).count();
    err << fmt::format("run: {} frames, game time {:.3f} s, wall time {:.3f} s, {} warnings, {} errors\n",
                       engine().time().frameCount(), engine().time().gameTime(), wall, warnings(), errors());
    // Under strict a logged error replaces any status: a run ending with 1 and two logged errors
    // returns 3.
    if (strict && errors() > 0)
        return kStrictFailure;
    return status;
}

void ScriptedSession::beforeFrame(std::int64_t frame) {
    if (!player_)
        return;
    // The player copies this callback into the engine's frame start, so this object must live
    // until that frame has run.
    player_->beforeFrame(engine(), frame,
                         [this](const std::string& text, std::optional<LineMoment> at) { print(text, at); });
}

void ScriptedSession::afterFrame(std::int64_t frame) {
    if (player_)
        player_->afterFrame(engine(), frame, [this](const std::string& text, std::optional<LineMoment> at) {
            print(text, at);
        });
}

void ScriptedSession::print(const std::string& text, std::optional<LineMoment> at) {
    const LineMoment now{engine().time().frameCount(), engine().time().gameTime()};
    const LineMoment moment = at.value_or(now);
    *out_ << stamp(moment.frame, moment.gameTime) << ' ' << oneLine(text) << '\n';
}

} // namespace lantern
