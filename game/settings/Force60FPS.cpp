#include "game/settings/Force60FPS.h"

#include "engine/app/Screen.h"
#include "engine/runtime/Engine.h"

namespace lantern {

void Force60FPS::onCreated() {
    Screen& screen = engine().screen();
    screen.setTargetFrameRate(kFramesPerSecond);
    screen.setVSyncCount(0); // waiting for vertical blanks would override the target
}

void Force60FPS::onFrame(float /*dt*/) {
    Screen& screen = engine().screen();
    if (screen.targetFrameRate() != kFramesPerSecond)
        screen.setTargetFrameRate(kFramesPerSecond);
}

} // namespace lantern
