#include "player/HeadlessRun.h"

#include "game/GameTypes.h"
#include "player/ScriptPlayer.h"
#include "player/Session.h"
#include "player/view/Screenshot.h"

#include <fmt/format.h>
#include <fstream>
#include <ostream>
#include <sstream>

namespace lantern {

namespace {

// A run with a script but no frame count stops here at the latest, so that a script waiting
// for game time that never passes (a paused game) cannot run forever.
constexpr std::int64_t kFrameLimit = 50'000'000;
constexpr std::int64_t kDefaultFrames = 600;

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

int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
    if (!(options.dt >= 0.0) || options.dt > 3600.0) {
        err << "error: --dt must be between 0 and 3600 seconds\n";
        return 2;
    }
    std::optional<ScriptPlayer> player;
    if (options.script) {
        auto script = readScript(*options.script, err);
        if (!script)
            return 2;
        player.emplace(std::move(*script));
    }
    auto session = Session::open({options.project, options.store, options.seed}, err);
    if (!session)
        return 2;
    Engine& engine = session->engine();
    session->log().addSink([&out](const LogLine& line) {
        out << stamp(line.frame, line.gameTime) << ' ' << logLevelName(line.level) << ' ' << line.text
            << '\n';
    });
    if (player)
        player->writeStoreLines(session->store());
    auto printDump = [&](const std::string& text) {
        out << stamp(engine.time().frameCount(), engine.time().gameTime()) << ' ' << text << '\n';
    };
    if (!session->start())
        return 1;

    bool shot = false;  // a screenshot was asked for and written
    bool tried = false; // ... or attempted
    auto screenshot = [&] {
        std::string error;
        tried = true;
        shot = takeScreenshot(engine, *options.screenshot, error);
        if (!shot)
            err << "error: " << error << '\n';
    };
    const std::int64_t limit = options.frames ? *options.frames : (player ? kFrameLimit : kDefaultFrames);
    std::int64_t lastFrame = 0;
    for (std::int64_t frame = 1; frame <= limit; ++frame) {
        if (player && !options.frames && player->finished())
            break;
        if (player) {
            // What the script does before a frame is part of that frame in the output.
            session->log().setStamp(frame, engine.time().gameTime());
            player->beforeFrame(engine, frame, printDump);
        }
        engine.frame(options.dt);
        if (player)
            player->afterFrame(engine, frame, printDump);
        lastFrame = frame;
        if (options.screenshot && options.screenshotFrame == frame)
            screenshot();
        if (engine.app().quitRequested() || (player && player->ended()))
            break;
    }
    out.flush();
    if (!options.screenshot)
        return 0;
    if (!tried && options.screenshotFrame)
        err << "error: the run ended at frame " << lastFrame << ", before frame " << *options.screenshotFrame
            << "; no screenshot was written\n";
    else if (!tried)
        screenshot();
    return shot ? 0 : 1;
}

int checkProject(const std::filesystem::path& project, std::ostream& out, std::ostream& err) {
    std::vector<Problem> problems;
    auto opened = Project::open(project, problems);
    if (opened) {
        auto sceneProblems = opened->checkScenes(registerGameTypes);
        problems.insert(problems.end(), sceneProblems.begin(), sceneProblems.end());
    }
    int errors = 0;
    int warnings = 0;
    for (const auto& problem : problems) {
        const bool isError = problem.severity == Problem::Severity::Error;
        (isError ? errors : warnings)++;
        out << (isError ? "error: " : "warning: ") << problem.text << '\n';
    }
    if (!opened) {
        err << "error: '" << project.string() << "' is not a usable project\n";
        return 1;
    }
    out << fmt::format("{}: {} scenes, {} errors, {} warnings\n", opened->name(), opened->sceneNames().size(),
                       errors, warnings);
    return errors > 0 ? 1 : 0;
}

} // namespace lantern
