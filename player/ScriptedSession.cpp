#include "player/ScriptedSession.h"
#include "engine/core/Time.h"

#include <fmt/format.h>

#include <fstream>
#include <ostream>
#include <sstream>

namespace lantern {

namespace {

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
    text << in.rdbuf();
    std::vector<std::string> errors;
    auto script = InputScript::parse(text.str(), path.string(), errors);
    for (const auto& e : errors)
        err << "error: " << e << '\n';
    return script;
}

} // namespace

bool checkFrameTime(double dt, std::ostream& err) {
    if (dt >= 0.0 && dt <= 3600.0)
        return true;
    err << "error: --dt must be between 0 and 3600 seconds\n";
    return false;
}

std::unique_ptr<ScriptedSession> ScriptedSession::open(const RunOptions& options, std::ostream& out,
                                                       std::ostream& err) {
    std::optional<ScriptPlayer> player;
    if (options.script) {
        auto script = readScript(*options.script, err);
        if (!script)
            return nullptr;
        player.emplace(std::move(*script));
    }
    auto printLine = [&out](const LogLine& line) {
        out << stamp(line.frame, line.gameTime) << ' ' << logLevelName(line.level) << ' ' << line.text
            << '\n';
    };
    auto session = Session::open({options.project, options.store, options.seed, printLine}, err);
    if (!session)
        return nullptr;
    std::unique_ptr<ScriptedSession> run(new ScriptedSession(out, std::move(player)));
    run->session_ = std::move(session);
    if (run->player_)
        run->player_->writeStoreLines(run->session_->store());
    return run;
}

void ScriptedSession::beforeFrame(std::int64_t frame) {
    if (!player_)
        return;
    // What the script does before a frame is part of that frame in the output.
    session_->log().setStamp(frame, engine().time().gameTime());
    player_->beforeFrame(engine(), frame, [this](const std::string& text) { print(text); });
}

void ScriptedSession::afterFrame(std::int64_t frame) {
    if (player_)
        player_->afterFrame(engine(), frame, [this](const std::string& text) { print(text); });
}

void ScriptedSession::print(const std::string& text) {
    *out_ << stamp(engine().time().frameCount(), engine().time().gameTime()) << ' ' << oneLine(text) << '\n';
}

} // namespace lantern
