#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Renders at a fraction of the display's own mode, full screen, to spare a phone's GPU. Applied on
// the first frame and again whenever the screen size moves away from what was read back after the
// last request (a rotation swaps width and height), so the fraction always follows the display.
class MobileResolutionScaler : public Component {
public:
    float resolutionScale = 0.9f; // fraction of the display mode's width and height (0.1 to 1)

    void onFirstFrame() override;
    void onFrame(float dt) override;

    // Screen size in pixels read right after the last application; 0 before the first.
    int lastWidth() const { return lastWidth_; }
    int lastHeight() const { return lastHeight_; }

    static void reflect(TypeBuilder<MobileResolutionScaler>& t) {
        t.describe("Renders at a fraction of the display's mode, full screen, following rotations.");
        t.field("resolutionScale", &MobileResolutionScaler::resolutionScale,
                "fraction of the display's width and height, 0.1..1");
        t.state("lastWidth", &MobileResolutionScaler::lastWidth,
                "screen width read back after the last application, pixels")
            .state("lastHeight", &MobileResolutionScaler::lastHeight,
                   "screen height read back after the last application, pixels");
    }

private:
    void applyScale();

    int lastWidth_ = 0;
    int lastHeight_ = 0;
    ReportOnce reported_;
};

} // namespace lantern
