#pragma once

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/store/SettingsStore.h"
#include "game/GameTypes.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace lantern::test {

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
