#pragma once

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

#include <memory>

namespace lantern::test {

// An engine with an in-memory store and a captured log; frames are driven by hand.
struct TestEngine {
    Log log;
    SettingsStore store{":memory:", log};
    Engine engine{log, store};

    World& world() { return engine.world(); }
    // Runs n frames of dt seconds each.
    void run(int frames, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i)
            engine.frame(dt);
    }
};

} // namespace lantern::test
