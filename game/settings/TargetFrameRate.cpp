#include "game/settings/TargetFrameRate.h"

#include "engine/app/Screen.h"
#include "engine/runtime/Engine.h"

namespace lantern {

void TargetFrameRate::onFirstFrame() {
    engine().screen().setVSyncCount(0); // waiting for vertical blanks would override the target
}

void TargetFrameRate::onFrame(float /*dt*/) {
    Screen& screen = engine().screen();
    if (screen.targetFrameRate() != target)
        screen.setTargetFrameRate(target);
}

} // namespace lantern
