#pragma once

#include "engine/core/Log.h"
#include "engine/files/Project.h"
#include "engine/runtime/Engine.h"
#include "engine/store/SettingsStore.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

namespace lantern {

struct SessionOptions {
    std::filesystem::path project;
    std::optional<std::filesystem::path> store; // default: the user's data folder for the project
    std::uint32_t seed = 0;
    // Sees every log line from the first: attached before the store opens, so that what the store
    // says about its file at open is printed like any other line.
    Log::Sink sink{};
    FileLimits files{}; // caps on the project's files
};

// A game project opened on an engine with its settings store, ready to start: what the
// headless player and the desktop window share.
class Session {
public:
    // Problems with the manifest go to `err`; returns nullptr when the project cannot run.
    static std::unique_ptr<Session> open(const SessionOptions& options, std::ostream& err);
    // Flushes the store.
    ~Session();

    Log& log() { return log_; }
    SettingsStore& store() { return *store_; }
    Engine& engine() { return *engine_; }
    const Project& project() const { return *project_; }

    // Loads the first scene of the list (build index 0).
    bool start();

private:
    Session() = default;

    Log log_;
    std::unique_ptr<Project> project_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Engine> engine_;
};

} // namespace lantern
