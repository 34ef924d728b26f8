#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/GameTypes.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace lantern::test {

// A folder of its own under the system's temp folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("lantern-flow-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// One run of the game on a settings file: a second session on the same file is the next start.
// The engine goes first, so behaviours that save on their way out still find the store.
struct FileSession {
    explicit FileSession(const std::filesystem::path& file) : store(file, log) {
        registerGameTypes(engine.types());
    }

    Log log;
    SettingsStore store;
    Engine engine{log, store};

    void run(int frames, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i)
            engine.frame(dt);
    }
};

} // namespace lantern::test
