/*
 * Runs a project without a window at a fixed frame time, or only validates it, and turns the
 * outcome into an exit status. runHeadless drives a ScriptedSession frame by frame until the frame
 * limit, the script or the game stops it, then settles the screenshot and ends through finish().
 * checkProject gathers the problems of the project and its scenes into one list and counts them by
 * severity.
 */
#include "player/HeadlessRun.h"
#include "engine/app/Application.h"

#include "game/GameTypes.h"
#include "player/ScriptedSession.h"
#include "player/render/Screenshot.h"

#include <fmt/format.h>
#include <ostream>

namespace lantern {

namespace {

constexpr std::int64_t kDefaultFrames = 600;

} // namespace

int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
    if (!checkFrameTime(options.dt, err))
        return 2;
    // Status 2 means the run was refused before a session existed; a session that fails to start
    // passes 1 to finish() instead.
    auto run = ScriptedSession::open(options, out, err);
    if (!run)
        return 2;
    Engine& engine = run->engine();
    if (!run->session().start())
        return run->finish(1, options.strict, err);

    bool shot = false;  // a screenshot was asked for and written
    bool tried = false; // ... or attempted
    auto screenshot = [&] {
        std::string error;
        tried = true;
        shot = takeScreenshot(engine, *options.screenshot, error);
        if (!shot)
            err << "error: " << error << '\n';
    };
    const std::int64_t limit =
        options.frames ? *options.frames : (run->scripted() ? kFrameCap : kDefaultFrames);
    std::int64_t lastFrame = 0;
    for (std::int64_t frame = 1; frame <= limit; ++frame) {
        // An explicit frame count keeps the run going after the script has finished. Without one,
        // the test comes before the frame, so a finished script adds no further frame.
        if (!options.frames && run->scriptFinished())
            break;
        run->beforeFrame(frame);
        engine.frame(options.dt);
        run->afterFrame(frame);
        lastFrame = frame;
        // Taken before the stop test below, so a game that quits in this very frame still gets its
        // picture. An unset screenshotFrame equals no frame.
        if (options.screenshot && options.screenshotFrame == frame)
            screenshot();
        if (engine.app().quitRequested() || run->scriptEnded())
            break;
    }
    out.flush();
    if (!options.screenshot)
        return run->finish(0, options.strict, err);
    // For example, with frame 100 asked for and a quit in frame 40, nothing was tried: the message
    // names both frames and finish() gets 1.
    if (!tried && options.screenshotFrame)
        err << "error: the run ended at frame " << lastFrame << ", before frame " << *options.screenshotFrame
            << "; no screenshot was written\n";
    else if (!tried)
        screenshot();
    return run->finish(shot ? 0 : 1, options.strict, err);
}

int checkProject(const std::filesystem::path& project, std::ostream& out, std::ostream& err,
                 const FileLimits& files) {
    std::vector<Problem> problems;
    auto opened = Project::open(project, problems, files);
    if (opened) {
        auto sceneProblems = opened->checkScenes(registerGameTypes);
        problems.insert(problems.end(), sceneProblems.begin(), sceneProblems.end());
    }
    int errors = 0;
    int warnings = 0;
    for (const auto& problem : problems) {
        const bool isError = problem.severity == Problem::Severity::Error;
        (isError ? errors : warnings)++;
        out << (isError ? "error: " : "warning: ") << oneLine(problem.text) << '\n';
    }
    if (!opened) {
        err << "error: '" << project.string() << "' is not a usable project\n";
        return 1;
    }
    out << fmt::format("{}: {} scenes, {} errors, {} warnings\n", oneLine(opened->name()),
                       opened->sceneNames().size(), errors, warnings);
    return errors > 0 ? 1 : 0;
}

} // namespace lantern
