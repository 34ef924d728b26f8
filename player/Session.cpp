/*
 * Opens a project and builds a store and an engine around it. The engine is constructed on the log
 * and the store, so both exist before it and must outlive it. After open() succeeds, start() loads
 * the first scene; the destructor ends the engine before saving.
 */
#include "player/Session.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"

#include "game/GameTypes.h"

#include <ostream>

namespace lantern {

std::unique_ptr<Session> Session::open(const SessionOptions& options, std::ostream& err) {
    std::unique_ptr<Session> session(new Session());
    if (options.sink)
        session->log_.addSink(options.sink);
    // Any error in the manifest stops the run; warnings are only printed.
    bool fatal = false;
    const ProblemSink print = [&](const Problem& problem) {
        const bool isError = problem.severity == Problem::Severity::Error;
        fatal = fatal || isError;
        err << (isError ? "error: " : "warning: ") << oneLine(problem.text) << '\n';
    };
    session->project_ = Project::open(options.project, print, options.files);
    // Either sign is enough to stop: an error reported on the way, or no project returned.
    if (fatal || !session->project_) {
        err << "The project '" << options.project.string()
            << "' cannot run; `lantern check` lists its problems.\n";
        return nullptr;
    }
    const auto storePath =
        options.store ? *options.store : SettingsStore::defaultPath(session->project_->name());
    session->store_ = std::make_unique<SettingsStore>(storePath, session->log_);
    session->engine_ = std::make_unique<Engine>(session->log_, *session->store_);
    // Types are registered and the random generator is seeded before apply(), so whatever the
    // project sets up there finds both ready.
    registerGameTypes(session->engine_->types());
    session->engine_->random().seed(options.seed);
    session->project_->apply(*session->engine_);
    return session;
}

Session::~Session() {
    // The game ends here (end of run, or quit): unload while the store is open, then flush.
    engine_.reset();
    // The store is null when open() gave up on the project, and there is nothing to save.
    if (store_)
        store_->save();
}

bool Session::start() {
    if (engine_->scenes().sceneCount() == 0) {
        log_.error("The project has no scenes to start.");
        return false;
    }
    return engine_->scenes().loadNow(0);
}

} // namespace lantern
